#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs the whole test
# suite; then runs it again under AddressSanitizer and UndefinedBehaviorSanitizer, and fuzzes
# the WAV header readers and the bulk copy for a bounded time (about 30 s in all). Every test
# counts the first time: a test that depends on timing waits for what it needs to see.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --tests
jobs=$(nproc)
# A compiler cache, where the machine has one, makes a second run of the same sources quick.
launcher=()
if command -v ccache >/dev/null; then
    # The tests' precompiled headers are cached too; paths are taken relative to this checkout.
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    export CCACHE_BASEDIR="$PWD"
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "== Formatting (.clang-format)"
    git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
fi

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINDLE_WERROR=ON "${launcher[@]}"
cmake --build build-test -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRINDLE_WERROR=ON -DBRINDLE_SANITIZE=ON \
    "${launcher[@]}"
cmake --build build-asan -j "$jobs"
echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"

if [ -f tests/fuzz/CMakeLists.txt ] && grep -q add_executable tests/fuzz/CMakeLists.txt; then
    echo "== Fuzzing the WAV header readers and the bulk copy"
    CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DBRINDLE_FUZZ=ON -DBRINDLE_TESTS=OFF
    cmake --build build-fuzz --target brindle_fuzzers
    tests/fuzz/run.sh build-fuzz
fi

echo "== Tests"
ctest --test-dir build-test --output-on-failure -j "$jobs"

if command -v dpkg-deb >/dev/null; then
    scripts/test-package.sh build-test
fi
