#!/usr/bin/env bash
# Split speed of brindle-split against cp of the same bytes (and sox, one command per piece, when
# installed), on one 16-bit stereo 44.1 kHz WAV file of about 400 MB split into 8 pieces, with a
# warm page cache. Every command runs once per round, round robin; each is reported as the
# median over RUNS rounds of its wall time divided by cp's wall time in the same round (paired
# runs), with its median seconds. Then the peak resident size of brindle-split for an eighth of
# the file and for all of it, which should not grow with the input.
#
#   bench/split_bench.sh                 build brindle-split (Release) and measure
#   SPLIT=build/bin/brindle-split bench/split_bench.sh   measure that binary, build nothing
#   RUNS=9 FILE_MB=400 PIECES=8 WORK=/path bench/split_bench.sh
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build-bench}
RUNS=${RUNS:-9}
FILE_MB=${FILE_MB:-400}
PIECES=${PIECES:-8}
WORK=${WORK:-$(mktemp -d "${TMPDIR:-/tmp}/brindle-bench.XXXXXX")}
trap 'rm -rf "$WORK"' EXIT

if [[ -z ${SPLIT:-} ]]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRINDLE_TESTS=OFF >/dev/null
    cmake --build "$BUILD" --target brindle-split >/dev/null
    SPLIT=$BUILD/bin/brindle-split
fi

source "$ROOT/bench/make_wav.sh"
# Whole frames, not whole pages, as recordings have.
bytes=$((FILE_MB * 1000 * 1000 / 4 * 4 - 4 * 1001))
make_wav "$WORK/in.wav" "$bytes"
frames=$((bytes / 4))
piece=$(((frames + PIECES - 1) / PIECES))
printf 'input: %d bytes, %d pieces of %d frames\n' "$(stat -c %s "$WORK/in.wav")" "$PIECES" "$piece"
cat "$WORK/in.wav" >/dev/null # warm the page cache

names=()
commands=()
add() { # NAME COMMAND...
    names+=("$1")
    shift
    commands+=("$(printf '%q ' "$@")")
}
add cp cp "$WORK/in.wav" "$WORK/out/cp.wav"
add brindle-split "$SPLIT" -q --every "=$piece" -d "$WORK/out" "$WORK/in.wav"
if command -v sox >/dev/null; then
    script='for ((i = 0; i < $2; i++)); do sox "$0/in.wav" "$0/out/sox$i.wav" trim "=$((i * $1))s" "$1s"; done'
    add "sox trim (per piece)" bash -c "$script" "$WORK" "$piece" "$PIECES"
fi

declare -A times ratios
for _ in $(seq 1 "$RUNS"); do
    declare -A round=()
    for i in "${!names[@]}"; do
        rm -rf "$WORK/out" && mkdir "$WORK/out" && sync
        start=$EPOCHREALTIME
        eval "${commands[$i]}" >/dev/null 2>&1 || echo "note: ${names[$i]} failed" >&2
        round[${names[$i]}]=$(awk "BEGIN{print $EPOCHREALTIME - $start}")
    done
    for name in "${names[@]}"; do
        times[$name]+="${round[$name]} "
        ratios[$name]+="$(awk "BEGIN{print ${round[$name]} / ${round[cp]}}") "
    done
done
median() { tr ' ' '\n' | grep . | sort -g | awk '{v[NR]=$1} END{print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }

printf '\n%-24s %9s %9s   (median of %d paired runs)\n' "command" "seconds" "ratio to cp" "$RUNS"
for name in "${names[@]}"; do
    printf '%-24s %9.3f %9.2f\n' "$name" "$(median <<<"${times[$name]}")" \
        "$(median <<<"${ratios[$name]}")"
done

# Peak resident size: a file of an eighth of the size and the whole file, each in PIECES pieces.
make_wav "$WORK/small.wav" $((bytes / 8 / 4 * 4))
rss() { # file frames-per-piece
    rm -rf "$WORK/out" && mkdir "$WORK/out"
    /usr/bin/time -f %M -o "$WORK/time" "$SPLIT" -q --every "=$2" -d "$WORK/out" "$1"
    tail -n 1 "$WORK/time"
}
printf '\npeak RSS of brindle-split: %s KB for %d bytes, %s KB for %d bytes\n' \
    "$(rss "$WORK/small.wav" $(((piece + 7) / 8)))" "$(stat -c %s "$WORK/small.wav")" \
    "$(rss "$WORK/in.wav" "$piece")" "$(stat -c %s "$WORK/in.wav")"
