#!/usr/bin/env bash
# A join and a split on file systems that clone (XFS with reflink, btrfs) and on one that does
# not (ext4), each made in a sparse image and mounted through a loop device (as root):
# - brindle-join of two takes of FILE_MB MiB each (a recorder's split take: two files of FILE_MB
#   MiB in all, header included) against the least a join can do there: cp --reflink=always of
#   the first take (the part that lies as in the output, which a clone can share) plus
#   cp --reflink=never of the second (which lies elsewhere within its blocks and must be copied);
# - brindle-split of one file of 2 x FILE_MB MiB into 8 pieces against cp --reflink=always of
#   that file (every block of a piece but its edges can be shared);
# - both against cp --reflink=never and cp --reflink=always of one file of the same bytes, which
#   is the least on ext4, where nothing clones.
# Every command runs once per round, round robin, after the outputs are removed and the page
# cache written back; a figure is the median over RUNS rounds, warm cache. The split makes each
# piece durable (fsync) before it takes its name; cp syncs nothing, and "cp + sync" gives cp
# the same durability.
#
#   bench/clone_bench.sh                    build brindle-join and brindle-split (Release), measure
#   JOIN=build/bin/brindle-join SPLIT=build/bin/brindle-split bench/clone_bench.sh
#                                           measure those binaries, build nothing
#   RUNS=5 FILE_MB=2048 FILESYSTEMS="xfs btrfs ext4" WORK=/path bench/clone_bench.sh
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build-bench}
RUNS=${RUNS:-5}
FILE_MB=${FILE_MB:-2048}
FILESYSTEMS=${FILESYSTEMS:-xfs btrfs ext4}
WORK=${WORK:-$(mktemp -d "${TMPDIR:-/tmp}/brindle-clone-bench.XXXXXX")}
MNT=$WORK/mnt

cleanup() {
    mountpoint -q "$MNT" && umount "$MNT"
    rm -rf "$WORK"
}
trap cleanup EXIT

[[ $(id -u) == 0 ]] || { echo "clone_bench.sh mounts loop devices: run it as root" >&2; exit 1; }

if [[ -z ${JOIN:-} || -z ${SPLIT:-} ]]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRINDLE_TESTS=OFF >/dev/null
    cmake --build "$BUILD" --target brindle-join brindle-split >/dev/null
    JOIN=$BUILD/bin/brindle-join
    SPLIT=$BUILD/bin/brindle-split
fi

# One take of random samples and one file of twice its size, written once and copied onto each
# file system.
bytes=$((FILE_MB * 1024 * 1024))
source "$ROOT/bench/make_wav.sh"
make_wav "$WORK/take.wav" "$((bytes - 44))"
make_wav "$WORK/whole.wav" "$((2 * bytes - 44))"
# The split's 8 pieces, at sample frames (16-bit stereo: 4 bytes each).
piece=$(((2 * bytes - 44) / 4 / 8))
at=$(for k in 1 2 3 4 5 6 7; do printf '=%d,' $((k * piece)); done)
at=${at%,}
mkdir -p "$MNT"

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
# Seconds a command takes; "-" when it fails (cp --reflink=always where nothing clones).
seconds() {
    local start
    start=$(date +%s.%N)
    if "$@" 2>/dev/null; then
        echo "$(date +%s.%N) - $start" | bc | xargs printf "%.3f"
    else
        echo "-"
    fi
}

printf 'two takes of %d MiB joined (--all-formats: the join passes 2 GB) and one file of %d MiB split\n' \
    "$FILE_MB" "$((2 * FILE_MB))"
printf 'into 8 pieces; seconds, median of %d rounds\n' "$RUNS"
printf '%-6s | %-8s | %-8s | %-8s | %-9s | %-8s | %-8s | %-7s | %-8s | %s\n' "fs" "join" \
    "least" "join/lst" "split" "least" "splt/lst" "cp +sync" "cp never" "cp always"
for fsType in $FILESYSTEMS; do
    image=$WORK/$fsType.img
    # Room for the takes, the whole file and one copy of it.
    truncate -s "$((bytes * 6 / 1024 / 1024 + 1024))M" "$image"
    case $fsType in
        xfs) mkfs.xfs -q -m reflink=1 "$image" ;;
        btrfs) mkfs.btrfs -q "$image" >/dev/null ;;
        ext4) mkfs.ext4 -q "$image" ;;
    esac
    mount -o loop "$image" "$MNT"
    cp --reflink=never "$WORK/take.wav" "$MNT/a.wav"
    cp --reflink=never "$WORK/take.wav" "$MNT/b.wav"
    cp --reflink=never "$WORK/whole.wav" "$MNT/whole.wav"
    mkdir "$MNT/pieces"
    sync
    cat "$MNT/a.wav" "$MNT/b.wav" "$MNT/whole.wav" >/dev/null
    clean() { rm -f "$MNT"/out* "$MNT"/pieces/* && sync; }

    declare -a join=() never=() always=() least=() split=() durable=()
    for ((run = 0; run < RUNS; run++)); do
        clean
        join+=("$(seconds "$JOIN" -q --all-formats -o "$MNT/out.wav" "$MNT/a.wav" "$MNT/b.wav")")
        clean
        never+=("$(seconds cp --reflink=never "$MNT/whole.wav" "$MNT/out.wav")")
        clean
        always+=("$(seconds cp --reflink=always "$MNT/whole.wav" "$MNT/out.wav")")
        clean
        least+=("$(seconds sh -c 'cp --reflink=always "$0/a.wav" "$0/out1.wav" &&
            cp --reflink=never "$0/b.wav" "$0/out2.wav"' "$MNT")")
        clean
        split+=("$(seconds "$SPLIT" -q --at="$at" -d "$MNT/pieces" "$MNT/whole.wav")")
        clean
        durable+=("$(seconds sh -c 'cp --reflink=auto "$0/whole.wav" "$0/out.wav" &&
            sync -f "$0/out.wav"' "$MNT")")
    done
    clean
    j=$(printf '%s\n' "${join[@]}" | median)
    n=$(printf '%s\n' "${never[@]}" | median)
    a=$(printf '%s\n' "${always[@]}" | median)
    l=$(printf '%s\n' "${least[@]}" | median)
    s=$(printf '%s\n' "${split[@]}" | median)
    d=$(printf '%s\n' "${durable[@]}" | median)
    # Where nothing clones, the least a join or split can do is a copy of the same bytes.
    [[ $l == - ]] && l=$n
    sl=$a
    [[ $sl == - ]] && sl=$n
    printf '%-6s | %6s s | %6s s | %8s | %7s s | %6s s | %8s | %5s s | %6s s | %7s s\n' \
        "$fsType" "$j" "$l" "$(echo "scale=2; $j / $l" | bc)" "$s" "$sl" \
        "$(echo "scale=2; $s / $sl" | bc)" "$d" "$n" "$a"
    umount "$MNT"
    rm -f "$image"
done
