#!/usr/bin/env bash
# Join speed of brindle-join against cat, cp and the peers that are installed, on about 1 GB of
# 16-bit stereo 44.1 kHz WAV input with a warm page cache. Every command runs once per round,
# round robin, so that a passing load falls on a whole round; each is reported as the median
# over RUNS rounds of its wall time divided by cat's wall time in the same round (paired runs),
# with its median seconds. Then the peak resident size of brindle-join for two input sizes,
# which should not grow with the input.
#
#   bench/join_bench.sh                 build brindle-join (Release) and measure
#   INSTALL_PEERS=1 bench/join_bench.sh also apt-get install sox, ffmpeg and shntool first
#   JOIN=build/bin/brindle-join bench/join_bench.sh   measure that binary, build nothing
#   RUNS=9 FILES=8 FILE_MB=128 WORK=/path bench/join_bench.sh
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build-bench}
RUNS=${RUNS:-9}
FILES=${FILES:-8}
FILE_MB=${FILE_MB:-128}
WORK=${WORK:-$(mktemp -d "${TMPDIR:-/tmp}/brindle-bench.XXXXXX")}
trap 'rm -rf "$WORK"' EXIT

if [[ ${INSTALL_PEERS:-0} == 1 ]]; then
    sudo=$([[ $(id -u) == 0 ]] && echo "" || echo sudo)
    { $sudo apt-get update -qq && $sudo apt-get install -y -qq sox ffmpeg shntool; } >/dev/null || echo "note: peers not installed"
fi

if [[ -z ${JOIN:-} ]]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRINDLE_TESTS=OFF >/dev/null
    cmake --build "$BUILD" --target brindle-join >/dev/null
    JOIN=$BUILD/bin/brindle-join
fi

# Inputs: FILES WAV files of FILE_MB MiB of audio each (random samples), and one file of the
# same total size for cp.
source "$ROOT/bench/make_wav.sh"
# Sizes of whole frames but not of whole pages, as recordings have.
bytes=$((FILE_MB * 1024 * 1024))
inputs=()
for i in $(seq 1 "$FILES"); do
    make_wav "$WORK/in$i.wav" $((bytes - 4 * 1001 * i))
    inputs+=("$WORK/in$i.wav")
done
cat "${inputs[@]}" >"$WORK/one.wav"
total=$(stat -c %s "$WORK/one.wav")
printf 'inputs: %d files, %d bytes in all\n' "$FILES" "$total"

# Warm the page cache.
cat "${inputs[@]}" "$WORK/one.wav" >/dev/null

# The outputs are removed and the page cache written back before every run, so that each starts
# alike.
names=()
commands=()
add() { # NAME COMMAND...
    names+=("$1")
    shift
    commands+=("$(printf '%q ' "$@")")
}
add cat sh -c 'cat "$@" >"$0/out/cat.wav"' "$WORK" "${inputs[@]}"
add cp cp "$WORK/one.wav" "$WORK/out/cp.wav"
add "brindle-join" "$JOIN" --quiet -o "$WORK/out/j.wav" "${inputs[@]}"
add "brindle-join --gap 2" "$JOIN" --quiet --gap 2 -o "$WORK/out/j.wav" "${inputs[@]}"
if command -v shntool >/dev/null; then
    add "shntool join" shntool join -q -O always -d "$WORK/out" "${inputs[@]}"
fi
if command -v sox >/dev/null; then
    add sox sox "${inputs[@]}" "$WORK/out/sox.wav"
fi
if command -v ffmpeg >/dev/null; then
    for f in "${inputs[@]}"; do echo "file '$f'"; done >"$WORK/list.txt"
    add "ffmpeg concat -c copy" ffmpeg -nostdin -v error -y -f concat -safe 0 \
        -i "$WORK/list.txt" -c copy "$WORK/out/ff.wav"
fi

declare -A times ratios
for _ in $(seq 1 "$RUNS"); do
    declare -A round=()
    for i in "${!names[@]}"; do
        rm -rf "$WORK/out" && mkdir "$WORK/out" && sync
        start=$EPOCHREALTIME
        eval "${commands[$i]}" >/dev/null 2>&1 || true
        round[${names[$i]}]=$(awk "BEGIN{print $EPOCHREALTIME - $start}")
    done
    for name in "${names[@]}"; do
        times[$name]+="${round[$name]} "
        ratios[$name]+="$(awk "BEGIN{print ${round[$name]} / ${round[cat]}}") "
    done
done
median() { tr ' ' '\n' | grep . | sort -g | awk '{v[NR]=$1} END{print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }

printf '\n%-24s %9s %9s   (median of %d paired runs)\n' "command" "seconds" "ratio" "$RUNS"
for name in "${names[@]}"; do
    printf '%-24s %9.3f %9.2f\n' "$name" "$(median <<<"${times[$name]}")" \
        "$(median <<<"${ratios[$name]}")"
done

# Peak resident size for an eighth of the inputs and for all of them.
rss() {
    /usr/bin/time -f %M -o "$WORK/time" "$JOIN" --quiet -o "$WORK/out/rss.wav" "$@"
    tail -n 1 "$WORK/time"
}
printf '\npeak RSS of brindle-join: %s KB for %d bytes, %s KB for %d bytes\n' \
    "$(rss "${inputs[0]}")" "$(stat -c %s "${inputs[0]}")" "$(rss "${inputs[@]}")" $((total))
