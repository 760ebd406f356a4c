#!/usr/bin/env python3
"""Runs a command with its standard error on a terminal of COLUMNS columns and its standard
output in OUT; prints what the terminal received and exits with the command's status.

usage: pty_run.py COLUMNS OUT COMMAND...
"""
import fcntl
import os
import struct
import subprocess
import sys
import termios

columns, out, command = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
master, slave = os.openpty()
fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, columns, 0, 0))
# The bytes as the program wrote them, without the terminal's newline translation.
attributes = termios.tcgetattr(slave)
attributes[1] &= ~termios.OPOST
termios.tcsetattr(slave, termios.TCSANOW, attributes)
with open(out, "wb") as output:
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=output, stderr=slave)
os.close(slave)
received = b""
while True:
    try:
        chunk = os.read(master, 65536)
    except OSError:  # EIO once the program has closed its end
        break
    if not chunk:
        break
    received += chunk
sys.stdout.buffer.write(received)
sys.exit(process.wait())
