#!/usr/bin/env bash
# The checks of a join of 999 sources: brindle-join --all-formats on 999 WAV files of 10 ms each
# (so that the copy is a small part of the time), with and without --delete-sources (on fresh
# copies each run), timed over the whole run; target under 0.5 s for both. With deleting, each
# deletion waits for the output and its folder to reach the disk: that wall-clock time is the
# disk's, not the checks'. With strace
# installed, it also counts the stat-family calls of one run with --delete-sources, which grew
# with the square of the sources while their identities were compared pairwise.
#
#   bench/checks_bench.sh                 build brindle-join (RelWithDebInfo, build/) and measure
#   JOIN=path/to/brindle-join RUNS=5 TRACKS=999 bench/checks_bench.sh
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
RUNS=${RUNS:-5}
TRACKS=${TRACKS:-999}
if [ -z "${JOIN:-}" ]; then
    cmake --build "$ROOT/build" --target brindle-join >/dev/null
    JOIN=$ROOT/build/bin/brindle-join
fi
WORK=$(mktemp -d "${TMPDIR:-/tmp}/brindle-checks-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
mkdir "$WORK/src"
python3 - "$WORK/src" "$TRACKS" <<'PY'
import struct, sys
folder, count = sys.argv[1], int(sys.argv[2])
size = 1764  # 10 ms of 16-bit stereo 44.1 kHz
for i in range(1, count + 1):
    with open(f"{folder}/track{i:03d}.wav", "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", size + 36) + b"WAVE" + b"fmt " +
                struct.pack("<IHHIIHH", 16, 1, 2, 44100, 176400, 4, 16) + b"data" +
                struct.pack("<I", size) + bytes([i % 251 + 1]) * size)
PY

# The medians of RUNS runs of "$@", each after `prepare`: wall-clock seconds, then the processor
# seconds (user + system) that the run itself took, which a loaded machine does not stretch.
median_of() {
    local prepare=$1
    shift
    local walls=() cpus=()
    for ((run = 0; run < RUNS; run++)); do
        $prepare
        /usr/bin/time -f "%e %U %S" -o "$WORK/time" "$@" >/dev/null
        read -r wall user system <"$WORK/time"
        walls+=("$wall")
        cpus+=("$(echo "$user + $system" | bc)")
    done
    local median='{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'
    echo "$(printf '%s\n' "${walls[@]}" | sort -n | awk "$median") s wall," \
        "$(printf '%s\n' "${cpus[@]}" | sort -n | awk "$median") s processor"
}

keep() { rm -f "$WORK/out.wav"; }
fresh() {
    rm -rf "$WORK/del" "$WORK/out.wav"
    cp -r "$WORK/src" "$WORK/del"
}

plain=$(median_of keep "$JOIN" -q --all-formats -o "$WORK/out.wav" "$WORK"/src/track*.wav)
deleting=$(median_of fresh sh -c "\"$JOIN\" -q --all-formats --delete-sources -o \"$WORK/out.wav\" \"$WORK\"/del/track*.wav")
echo "sources: $TRACKS of 10 ms, median of $RUNS runs"
echo "brindle-join --all-formats                   $plain (target < 0.5 s)"
echo "brindle-join --all-formats --delete-sources  $deleting (target < 0.5 s)"
if command -v strace >/dev/null; then
    fresh
    strace -f -c -e trace=newfstatat,statx,fstat,stat,lstat -o "$WORK/calls" \
        "$JOIN" -q --all-formats --delete-sources -o "$WORK/out.wav" "$WORK"/del/track*.wav
    calls=$(awk '/total/ {print $4}' "$WORK/calls")
    echo "stat-family calls with --delete-sources: $calls"
fi
