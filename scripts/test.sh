#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs the whole test
# suite; then runs it again under AddressSanitizer and UndefinedBehaviorSanitizer, and fuzzes
# the WAV header readers and the bulk copy for a bounded time (about 30 s in all). A test that
# fails is run once more before it counts: the tests that interrupt a running join depend on
# where the signal falls on a loaded machine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --tests
jobs=$(nproc)

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "== Formatting (.clang-format)"
    git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
fi

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINDLE_WERROR=ON
cmake --build build-test -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRINDLE_WERROR=ON -DBRINDLE_SANITIZE=ON
cmake --build build-asan -j "$jobs"
echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" --repeat until-pass:2

if [ -f tests/fuzz/CMakeLists.txt ] && grep -q add_executable tests/fuzz/CMakeLists.txt; then
    echo "== Fuzzing the WAV header readers and the bulk copy"
    CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DBRINDLE_FUZZ=ON -DBRINDLE_TESTS=OFF
    cmake --build build-fuzz --target brindle_fuzzers
    tests/fuzz/run.sh build-fuzz
fi

echo "== Tests"
ctest --test-dir build-test --output-on-failure -j "$jobs" --repeat until-pass:2

if command -v dpkg-deb >/dev/null; then
    scripts/test-package.sh build-test
fi
