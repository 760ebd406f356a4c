#!/usr/bin/env python3
"""Brindle on a computer without any sound output, as a user meets it.

Starts the built program on an X display (under xvfb-run, in a session bus of its own, framed
by openbox) with an ALSA configuration that has no playback device and two WAV files on its
command line, then reads its windows through the accessibility bus (AT-SPI):
- the box "Soundcard playback device not found." comes up once the window is there, and by
  then both files are listed and the status bar says that the preview is unavailable;
- Enter closes the box and the program runs on with its files, the box not shown again.
Exits 77 (skipped) when an X display, xdotool, xprop, openbox or the AT-SPI bindings are missing.

Usage: no_sound_check.py PROGRAM
"""

import os
import subprocess
import sys
import tempfile
import time

import screen_reader_check as desktop
from screen_reader_check import fail, failures, key, wait_for, walk

MESSAGE = "Soundcard playback device not found."
STATUS = "Preview unavailable: no sound playback device"


def names_shown():
    """The names of everything the program shows, window by window: {window: [names]}."""
    app = desktop.application()
    shown = {}
    for window in (list(app) if app else []):
        if window is None:
            continue
        names = []
        walk(window, lambda node: names.append(node.name))
        shown.setdefault(window.name, []).append(names)
    return shown


def error_box_up():
    """The names the main window shows while the error box stands over it, or None."""
    windows = names_shown().get("Brindle", [])
    if len(windows) < 2 or not any(MESSAGE in names for names in windows):
        return None
    return [names for names in windows if MESSAGE not in names][0]


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    code = desktop.in_own_session()
    if code is not None:
        return code
    program = sys.argv[1]
    work = tempfile.mkdtemp(prefix="brindle-nosound-")
    env = desktop.program_environment(work)
    # ALSA's plug layer and nothing else: no card, no default device.
    with open(env["ALSA_CONFIG_PATH"], "w") as conf:
        conf.write("pcm.plug { @args [ SLAVE ] @args.SLAVE { type string } "
                   "type plug slave.pcm $SLAVE }\n")
    music = os.path.join(work, "Music")
    os.makedirs(music)
    tracks = [os.path.join(music, name) for name in ("one.wav", "two.wav")]
    for track in tracks:
        desktop.write_wav(track, 1)

    window_manager = desktop.start_window_manager(env)
    brindle = subprocess.Popen([program] + tracks, env=env, stdout=subprocess.DEVNULL,
                               stderr=open(os.path.join(work, "brindle.log"), "w"))
    try:
        behind = wait_for("the box \"%s\" over the main window" % MESSAGE, error_box_up, 30)
        if behind is not None:
            for track in tracks:
                if track not in behind:
                    fail("%s is not listed when the box comes up (shown: %s)" % (track, behind))
            if STATUS not in behind:
                fail("the status bar does not say \"%s\" (shown: %s)" % (STATUS, behind))
            boxes = desktop.x_windows("Brindle")
            if boxes:
                desktop.focus(boxes[-1])
            key("Return")
            closed = wait_for("the box to close", lambda: (
                len(names_shown().get("Brindle", [])) == 1 or None))
            time.sleep(1)
            if closed and len(names_shown().get("Brindle", [])) != 1:
                fail("the box came up again")
            if brindle.poll() is not None:
                fail("Brindle ended (%s)" % brindle.returncode)
            shown = names_shown().get("Brindle", [[]])[0]
            if not all(track in shown for track in tracks) or STATUS not in shown:
                fail("after the box the window shows %s" % shown)
    finally:
        if failures:
            with open(os.path.join(work, "brindle.log")) as log:
                print(log.read())
        desktop.stop(brindle, window_manager, work)
    return desktop.verdict("the files were listed, then the missing sound output was reported "
                           "once")

if __name__ == "__main__":
    sys.exit(main())
