# Sourced by the benchmarks: make_wav NAME BYTES writes a 16-bit stereo 44.1 kHz WAV file with a
# 44-byte header and BYTES bytes of random samples.
make_wav() { # name bytes
    python3 - "$1" "$2" <<'PY'
import struct, sys
name, size = sys.argv[1], int(sys.argv[2])
with open(name, "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", size + 36) + b"WAVE" + b"fmt " +
            struct.pack("<IHHIIHH", 16, 1, 2, 44100, 176400, 4, 16) + b"data" +
            struct.pack("<I", size))
PY
    head -c "$2" /dev/urandom >>"$1"
}
