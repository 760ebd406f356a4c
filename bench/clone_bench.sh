#!/usr/bin/env bash
# A join on file systems that clone (XFS with reflink, btrfs) and on one that does not (ext4),
# each made in a sparse image and mounted through a loop device (as root): brindle-join of two
# takes of FILE_MB MiB each (a recorder's split take: two files of FILE_MB MiB in all, header
# included) against cp --reflink=never and cp --reflink=always of one file of the same bytes,
# and against the least a join can do there: cp --reflink=always of the first take (the part
# that lies as in the output, which a clone can share) plus cp --reflink=never of the second
# (which lies elsewhere within its blocks and must be copied). Every command runs once per
# round, round robin, after the outputs are removed and the page cache written back; a figure
# is the median over RUNS rounds, warm cache. A split is not measured: there is no split
# command yet.
#
#   bench/clone_bench.sh                    build brindle-join (Release) and measure
#   JOIN=build/bin/brindle-join bench/clone_bench.sh   measure that binary, build nothing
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

if [[ -z ${JOIN:-} ]]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRINDLE_TESTS=OFF >/dev/null
    cmake --build "$BUILD" --target brindle-join >/dev/null
    JOIN=$BUILD/bin/brindle-join
fi

# One take of random samples, written once and copied onto each file system.
bytes=$((FILE_MB * 1024 * 1024))
source "$ROOT/bench/make_wav.sh"
make_wav "$WORK/take.wav" "$((bytes - 44))"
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

printf 'two takes of %d MiB joined (--all-formats: the join passes 2 GB), median of %d rounds\n' \
    "$FILE_MB" "$RUNS"
printf '%-6s | %-12s | %-16s | %-17s | %-26s | %s\n' "fs" "brindle-join" "cp --reflink=never" \
    "cp --reflink=always" "clone 1st + copy 2nd take" "join / least"
for fsType in $FILESYSTEMS; do
    image=$WORK/$fsType.img
    # Room for the takes, the file of both and one output that is copied whole.
    truncate -s "$((bytes * 6 / 1024 / 1024 + 1024))M" "$image"
    case $fsType in
        xfs) mkfs.xfs -q -m reflink=1 "$image" ;;
        btrfs) mkfs.btrfs -q "$image" >/dev/null ;;
        ext4) mkfs.ext4 -q "$image" ;;
    esac
    mount -o loop "$image" "$MNT"
    cp --reflink=never "$WORK/take.wav" "$MNT/a.wav"
    cp --reflink=never "$WORK/take.wav" "$MNT/b.wav"
    cat "$MNT/a.wav" "$MNT/b.wav" >"$MNT/one.wav"
    sync
    cat "$MNT/a.wav" "$MNT/b.wav" "$MNT/one.wav" >/dev/null

    declare -a join=() never=() always=() least=()
    for ((run = 0; run < RUNS; run++)); do
        rm -f "$MNT"/out* && sync
        join+=("$(seconds "$JOIN" -q --all-formats -o "$MNT/out.wav" "$MNT/a.wav" "$MNT/b.wav")")
        rm -f "$MNT"/out* && sync
        never+=("$(seconds cp --reflink=never "$MNT/one.wav" "$MNT/out.wav")")
        rm -f "$MNT"/out* && sync
        always+=("$(seconds cp --reflink=always "$MNT/one.wav" "$MNT/out.wav")")
        rm -f "$MNT"/out* && sync
        least+=("$(seconds sh -c 'cp --reflink=always "$0/a.wav" "$0/out1.wav" &&
            cp --reflink=never "$0/b.wav" "$0/out2.wav"' "$MNT")")
    done
    rm -f "$MNT"/out* && sync
    j=$(printf '%s\n' "${join[@]}" | median)
    n=$(printf '%s\n' "${never[@]}" | median)
    a=$(printf '%s\n' "${always[@]}" | median)
    l=$(printf '%s\n' "${least[@]}" | median)
    # Where nothing clones, the least a join can do is a copy of the same bytes.
    [[ $l == - ]] && l=$n
    printf '%-6s | %10s s | %14s s | %15s s | %24s s | %s\n' "$fsType" "$j" "$n" "$a" "$l" \
        "$(echo "scale=2; $j / $l" | bc)"
    umount "$MNT"
    rm -f "$image"
done
