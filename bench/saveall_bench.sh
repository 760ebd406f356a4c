#!/usr/bin/env bash
# Save All in the window (offscreen, the join on its worker thread behind the join dialog)
# against brindle-join on the same inputs, with a warm page cache:
#   damaged  one WAV of DAMAGED_MB MiB whose header claims a sample rate of 1 Hz (4 bytes per
#            second, the least a stereo header can claim now that its byte rate must be the
#            rate times the frame), so that every 2 words are a progress step (13 million
#            steps for 100 MiB);
#   large    FILES files of FILE_MB MiB of 16-bit stereo 44.1 kHz audio.
# Every command runs once per round, round robin; each is reported as the median over RUNS
# rounds of its seconds, and Save All also as the median of its time divided by brindle-join's
# in the same round (paired runs). Save All's time is the driver's own: the opens, and the save
# from the save dialog's answer to its end; its process start (Qt on the offscreen platform) and
# the making of the save dialog are left out. brindle-join's is its whole run.
#
#   bench/saveall_bench.sh                     build (Release) and measure
#   BUILD=build bench/saveall_bench.sh         use that build folder (configured with
#                                              -DBRINDLE_BENCH=ON)
#   RUNS=5 DAMAGED_MB=100 FILES=4 FILE_MB=128 WORK=/path bench/saveall_bench.sh
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build-bench}
RUNS=${RUNS:-5}
DAMAGED_MB=${DAMAGED_MB:-100}
FILES=${FILES:-4}
FILE_MB=${FILE_MB:-128}
WORK=${WORK:-$(mktemp -d "${TMPDIR:-/tmp}/brindle-saveall-bench.XXXXXX")}
trap 'rm -rf "$WORK"' EXIT

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRINDLE_TESTS=OFF \
    -DBRINDLE_BENCH=ON >/dev/null
cmake --build "$BUILD" --target brindle-join saveall_bench >/dev/null
JOIN=$BUILD/bin/brindle-join
SAVEALL=$BUILD/bin/saveall_bench

make_wav() { # name bytes sample-rate
    python3 - "$1" "$2" "$3" <<'PY'
import struct, sys
name, size, rate = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
with open(name, "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", size + 36) + b"WAVE" + b"fmt " +
            struct.pack("<IHHIIHH", 16, 1, 2, rate, rate * 4, 4, 16) + b"data" +
            struct.pack("<I", size))
PY
    head -c "$2" /dev/urandom >>"$1"
}
make_wav "$WORK/damaged.wav" $((DAMAGED_MB * 1024 * 1024)) 1
large=()
for i in $(seq 1 "$FILES"); do
    make_wav "$WORK/large$i.wav" $((FILE_MB * 1024 * 1024 - 4 * 1001 * i)) 44100
    large+=("$WORK/large$i.wav")
done
cat "$WORK"/*.wav >/dev/null # warm the page cache

median() { tr ' ' '\n' | grep . | sort -g | awk '{v[NR]=$1} END{print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }

printf '%-8s %14s %14s %9s   (median of %d paired runs)\n' "inputs" "brindle-join s" "Save All s" \
    "ratio" "$RUNS"
for set in damaged large; do
    if [[ $set == damaged ]]; then inputs=("$WORK/damaged.wav"); else inputs=("${large[@]}"); fi
    joins="" saves="" ratios=""
    for _ in $(seq 1 "$RUNS"); do
        rm -rf "$WORK/out" && mkdir "$WORK/out" && sync
        start=$EPOCHREALTIME
        "$JOIN" --quiet -o "$WORK/out/j.wav" "${inputs[@]}"
        join=$(awk "BEGIN{print $EPOCHREALTIME - $start}")
        rm -rf "$WORK/out" && mkdir "$WORK/out" && sync
        save=$("$SAVEALL" "$WORK/out/s.wav" "${inputs[@]}" 2>/dev/null | tail -n 1)
        joins+="$join " saves+="$save " ratios+="$(awk "BEGIN{print $save / $join}") "
    done
    printf '%-8s %14.3f %14.3f %9.3f\n' "$set" "$(median <<<"$joins")" "$(median <<<"$saves")" \
        "$(median <<<"$ratios")"
done
