#!/usr/bin/env bash
# How soon brindle-join ends after Ctrl+C on a slow disk (target: 100 ms). The preloaded
# slow-copy shim of the tests makes the kernel copies run at RATE bytes a second; for every rate
# the join of two 5-second stereo inputs is interrupted ROUNDS times at a varying moment, and the
# time from the signal to the end of the process is reported (median and largest, in ms).
#
#   bench/cancel_bench.sh                   uses build/ (the test build, which has the shim)
#   BUILD=/path RATES="1000000 100000" ROUNDS=15 bench/cancel_bench.sh
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-$ROOT/build}
RATES=${RATES:-"4000000 1000000 100000"}
ROUNDS=${ROUNDS:-15}
JOIN=$BUILD/bin/brindle-join
SHIM=$BUILD/tests/e2e/libbrindle_slow_copy.so
cmake --build "$BUILD" --target brindle-join brindle_slow_copy >/dev/null
WORK=$(mktemp -d "${TMPDIR:-/tmp}/brindle-cancel.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

python3 - "$WORK" <<'PY'
import os, struct, sys
size = 5 * 176400
for name in ("a.wav", "b.wav"):
    with open(os.path.join(sys.argv[1], name), "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", size + 36) + b"WAVE" + b"fmt " +
                struct.pack("<IHHIIHH", 16, 1, 2, 44100, 176400, 4, 16) + b"data" +
                struct.pack("<I", size) + os.urandom(size))
PY

python3 - "$JOIN" "$SHIM" "$WORK" "$ROUNDS" $RATES <<'PY'
import os, random, signal, statistics, subprocess, sys, time
join, shim, work, rounds = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
out = os.path.join(work, "out.wav")
for rate in map(int, sys.argv[5:]):
    env = dict(os.environ, LD_PRELOAD=shim, BRINDLE_SLOW_COPY_RATE=str(rate))
    took = []
    for _ in range(rounds):
        p = subprocess.Popen([join, "--quiet", "-o", out, os.path.join(work, "a.wav"),
                              os.path.join(work, "b.wav")], env=env, stderr=subprocess.DEVNULL)
        time.sleep(random.uniform(0.05, 0.6))
        asked = time.monotonic()
        p.send_signal(signal.SIGINT)
        p.wait()
        took.append((time.monotonic() - asked) * 1000)
    print(f"{rate:>9} B/s: median {statistics.median(took):6.1f} ms, largest {max(took):6.1f} ms "
          f"over {rounds} interrupts (target 100 ms)")
PY
