#!/usr/bin/env bash
# Usage: tests/fuzz/run.sh BUILD_DIR
# Runs every fuzzer that has a seed corpus in tests/fuzz/corpus/NAME/ for a share of
# BRINDLE_FUZZ_SECONDS (30 by default). Fails on any crash, leak, hang or missing fuzzer; the
# input that failed is kept in BUILD_DIR/fuzz-artifacts/. New inputs go to a scratch folder, so
# the corpus in the repository stays as committed.
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
total=${BRINDLE_FUZZ_SECONDS:-30}

corpora=("$here"/corpus/*/)
per=$((total / ${#corpora[@]}))
((per > 0)) || per=1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"

status=0
for corpus in "${corpora[@]}"; do
    name=$(basename "$corpus")
    fuzzer="$build/bin/$name"
    if [ ! -x "$fuzzer" ]; then
        echo "fuzz: $fuzzer is missing (build the brindle_fuzzers target)" >&2
        status=1
        continue
    fi
    mkdir -p "$scratch/$name"
    echo "== $name for ${per}s"
    # -timeout: an input taking longer than 10 s is a hang; -error_exitcode makes every finding
    # (crash, leak, timeout, out-of-memory) a failure.
    if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$fuzzer" -max_total_time="$per" -timeout=10 -rss_limit_mb=2048 -max_len=20000 \
        -error_exitcode=77 -timeout_exitcode=78 -print_final_stats=1 \
        -artifact_prefix="$artifacts/$name-" "$scratch/$name" "$corpus" 2>"$scratch/$name.log"; then
        tail -n 60 "$scratch/$name.log" >&2
        echo "fuzz: $name FAILED; reproduce with $fuzzer $artifacts/$name-*" >&2
        status=1
    else
        grep -E '^(Done|stat::number_of_executed_units)' "$scratch/$name.log" || true
    fi
done
exit $status
