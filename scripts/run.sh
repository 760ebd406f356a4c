#!/usr/bin/env bash
# Installs what is missing, builds Brindle and starts it; arguments are WAV files to open.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINDLE_TESTS=OFF >/dev/null
cmake --build build --target brindle brindle-join brindle-split
exec build/bin/brindle "$@"
