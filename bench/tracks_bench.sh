#!/usr/bin/env bash
# 999 tracks: opening 999 WAV files through the open path (AddWaveFile into a list of 999 slots)
# and joining them with track markers and every format on, in one process (tracks_bench), then
# brindle-join --all-formats --markers on the same 999 files. Each WAV holds TRACK_SECONDS s of
# 16-bit stereo 44.1 kHz audio; warm page cache; each figure is the median of RUNS runs. Before
# them, brindle-join --all-formats against cat of the same files, paired in every run. Then the
# main window (offscreen, list_bench): opening the 999 files through its open command, Edit >
# Move Down on them (the median of MOVES moves, each painted), and the 999 tracks added to an
# empty list view without reading the files.
#
#   bench/tracks_bench.sh                      build (Release) and measure
#   BUILD=build bench/tracks_bench.sh          use that build folder as it is configured
#                                              (with -DBRINDLE_BENCH=ON)
#   RUNS=5 TRACKS=999 TRACK_SECONDS=1 WORK=/path bench/tracks_bench.sh
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
GIVEN_BUILD=${BUILD:-}
BUILD=${BUILD:-$ROOT/build-bench}
RUNS=${RUNS:-5}
TRACKS=${TRACKS:-999}
SECONDS_EACH=${TRACK_SECONDS:-1}
WORK=${WORK:-$(mktemp -d "${TMPDIR:-/tmp}/brindle-tracks-bench.XXXXXX")}
trap 'rm -rf "$WORK"' EXIT

if [ -z "$GIVEN_BUILD" ]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRINDLE_TESTS=OFF \
        -DBRINDLE_BENCH=ON >/dev/null
fi
cmake --build "$BUILD" --target brindle-join tracks_bench list_bench >/dev/null

python3 - "$WORK" "$TRACKS" "$SECONDS_EACH" <<'PY'
import struct, sys
folder, count, seconds = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
size = seconds * 176400
for i in range(1, count + 1):
    with open(f"{folder}/track{i:03d}.wav", "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", size + 36) + b"WAVE" + b"fmt " +
                struct.pack("<IHHIIHH", 16, 1, 2, 44100, 176400, 4, 16) + b"data" +
                struct.pack("<I", size) + bytes([i % 251 + 1]) * size)
PY
inputs=("$WORK"/track*.wav)

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
elapsed() { echo "$(date +%s.%N) - $1" | bc | xargs printf "%.3f"; }
opens=() saves=() joins=() cats=() plains=() ratios=()
for ((run = 0; run < RUNS; run++)); do
    # brindle-join --all-formats against cat of the same files, in the same round, each writing a
    # new file into a page cache written back before it.
    rm -f "$WORK/cat.wav" "$WORK/joined.wav" && sync
    start=$(date +%s.%N)
    cat "${inputs[@]}" >"$WORK/cat.wav"
    cats+=("$(elapsed "$start")")
    rm -f "$WORK/cat.wav" && sync
    start=$(date +%s.%N)
    "$BUILD/bin/brindle-join" -q --all-formats -o "$WORK/joined.wav" "${inputs[@]}"
    plains+=("$(elapsed "$start")")
    ratios+=("$(echo "scale=3; ${plains[-1]} / ${cats[-1]}" | bc)")
    rm -f "$WORK/joined.wav" && sync
    out=$("$BUILD/bin/tracks_bench" "$WORK/out.wav" "${inputs[@]}")
    opens+=("$(awk '/^open/ {print $(NF - 1)}' <<<"$out")")
    saves+=("$(awk '/^save/ {print $(NF - 1)}' <<<"$out")")
    start=$(date +%s.%N)
    if ! "$BUILD/bin/brindle-join" -q --all-formats --markers -o "$WORK/joined.wav" \
        "${inputs[@]}" 2>"$WORK/join.err"; then
        head -1 "$WORK/join.err" >&2
        joins=()
        break
    fi
    joins+=("$(elapsed "$start")")
done
echo "${#inputs[@]} tracks of $SECONDS_EACH s, median of $RUNS runs:"
echo "  cat of the files:             $(printf '%s\n' "${cats[@]}" | median) s"
echo "  brindle-join --all-formats:   $(printf '%s\n' "${plains[@]}" | median) s," \
    "$(printf '%s\n' "${ratios[@]}" | median) x cat's time in the same run (target < 1.3)"
echo "  open through AddWaveFile:     $(printf '%s\n' "${opens[@]}" | median) s (target < 1 s)"
echo "  save with markers (in core):  $(printf '%s\n' "${saves[@]}" | median) s"
if ((${#joins[@]})); then
    echo "  brindle-join --markers:       $(printf '%s\n' "${joins[@]}" | median) s"
else
    echo "  brindle-join --markers:       not measured (see its error above)"
fi
# The window looks for a sound output when it first shows: give it one that plays into nothing.
mkdir -p "$WORK/runtime" && chmod 700 "$WORK/runtime"
echo 'pcm.benchcard { type file; slave.pcm "null"; file "/dev/null"; format "raw";
  hint { show on; description "Bench Card" } }' >"$WORK/.asoundrc"
windowOpens=() windowMoves=() viewAdds=()
for ((run = 0; run < RUNS; run++)); do
    read -r rows opened moved added < <(HOME="$WORK" XDG_CONFIG_HOME="$WORK/config" \
        XDG_RUNTIME_DIR="$WORK/runtime" \
        "$BUILD/bin/list_bench" "${MOVES:-20}" "${inputs[@]}")
    windowOpens+=("$opened") windowMoves+=("$moved") viewAdds+=("$added")
done
echo "  the window's open of $rows:     $(printf '%s\n' "${windowOpens[@]}" | median) s (target < 1 s)"
echo "  one move in the list:         $(printf '%s\n' "${windowMoves[@]}" | median) s (target < 0.005 s)"
echo "  $rows rows added to the view:  $(printf '%s\n' "${viewAdds[@]}" | median) s (target < 0.2 s)"
