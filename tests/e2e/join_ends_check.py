#!/usr/bin/env python3
"""The ends of a join in the real window, as a user meets them.

Starts the built program on an X display (under xvfb-run, in a session bus of its own, framed by
openbox) on a slow disk (SLOW_COPY_LIBRARY preloaded), with "Delete files progressively" on in
its settings file, and reads its message boxes through the accessibility bus (AT-SPI):
- a cancel before the first audio is in (Esc in the join dialog, then SIGTERM to the program)
  leaves the file already at the output's name byte for byte as it was, deletes no source and
  leaves no hidden file beside it; the box says the file was left as it was;
- when the output is renamed away in the middle of a join, no further source is deleted and an
  error box names the output;
- F1 on the box after the cancel opens the help on the page of Save All;
- a file whose header declares more audio than it holds (ffmpeg writing to a pipe: sizes of
  0xFFFFFFFF) is joined as the audio it holds, and a box says so, naming it.
Exits 77 (skipped) when an X display, xdotool, xprop, openbox, ffmpeg or the AT-SPI bindings are
missing.

Usage: join_ends_check.py PROGRAM SLOW_COPY_LIBRARY
"""

import contextlib
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

import pyatspi

import screen_reader_check as desktop
from screen_reader_check import fail, failures, focus, key, wait_for, walk

RATE = 44100
FRAME = 4  # 16-bit stereo


def write_pattern_wav(path, seconds, seed):
    """A 16-bit stereo WAV file of `seconds` whose samples differ from every other file's."""
    frames = int(RATE * seconds)
    samples = struct.pack("<%dh" % (2 * frames),
                          *(((i * 7 + seed * 1009) % 65536) - 32768 for i in range(2 * frames)))
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(samples), b"WAVE", b"fmt ", 16,
                         1, 2, RATE, RATE * FRAME, FRAME, 16, b"data", len(samples))
    with open(path, "wb") as out:
        out.write(header + samples)
    return samples


def read(path):
    with open(path, "rb") as f:
        return f.read()


def boxes():
    """The texts of the message boxes the program shows: the labels of every window named
    "Brindle" but the main window (the one with a menu bar)."""
    app = desktop.application()
    texts = []
    for window in (list(app) if app else []):
        if window is None or window.name != "Brindle":
            continue
        labels, menus = [], []
        walk(window, lambda n: labels.append(n.name) if n.getRole() == pyatspi.ROLE_LABEL
             else menus.append(n) if n.getRole() == pyatspi.ROLE_MENU_BAR else None)
        if not menus:
            texts.append("\n".join(name for name in labels if name))
    return texts


def help_page_text():
    """The text of the page the help window shows, or None while it shows none."""
    app = desktop.application()
    for window in (list(app) if app else []):
        if window is None or window.name != "Brindle Help":
            continue
        panes = []
        walk(window, lambda n: panes.append(n) if n.name == "Help page" else None)
        for pane in panes:
            try:
                text = pane.queryText()
                return text.getText(0, text.characterCount)
            except NotImplementedError:
                continue
    return None


def f1_on_the_box_opens(words):
    """F1 on the box standing over the main window shows the help window on the page that says
    `words`; Esc closes it again."""
    windows = desktop.x_windows("Brindle")
    if windows:
        focus(windows[-1])
    key("F1")
    page = wait_for("the help window", lambda: help_page_text())
    if page is not None and words not in page:
        fail("F1 on the box shows a help page without %r: %r" % (words, page[:200]))
    helps = desktop.x_windows("Brindle Help")
    if helps:
        focus(helps[0])
        key("Escape")
        wait_for("the help window to close", lambda: not desktop.x_windows("Brindle Help") or None)


def close_box():
    """Enter on the box standing over the main window, and waits for it to go."""
    windows = desktop.x_windows("Brindle")
    if windows:
        focus(windows[-1])
    key("Return")
    wait_for("the box to close", lambda: not boxes() or None)


def settings_with_deletion(work):
    folder = os.path.join(work, "config", "Harrowgate")
    os.makedirs(folder)
    with open(os.path.join(folder, "Brindle.ini"), "w") as ini:
        ini.write("[Preferences]\nDelete Files=dword:00000001\n")


def hidden_files(folder):
    return [name for name in os.listdir(folder) if name.startswith(".")]


def save_as(window, name):
    """Ctrl+S, the name typed over whatever the save dialog proposes, Enter; a question whether
    to replace a file already there is answered Yes."""
    focus(window)
    key("ctrl+s")
    dialogs = wait_for("the save dialog", lambda: desktop.x_windows("Save As.*"))
    if not dialogs:
        return False
    focus(dialogs[0])
    key("ctrl+a")
    subprocess.run(["xdotool", "type", "--delay", "20", name], check=True)
    key("Return")
    # The save dialog goes, or asks whether to replace the file.
    asked = wait_for("the save dialog to close or ask", lambda: (
        "asked" if len(desktop.x_windows("Save As.*")) > 1
        else "closed" if not desktop.x_windows("Save As.*") else None))
    if asked == "asked":
        key("alt+y")
    return True


@contextlib.contextmanager
def running(program, env, args, work):
    """The program started on `args`; ended (SIGTERM, then SIGKILL after 30 s) when the block is
    left, if it still runs."""
    brindle = subprocess.Popen([program] + args, env=env, stdout=subprocess.DEVNULL,
                               stderr=open(os.path.join(work, "brindle.log"), "a"))
    try:
        yield brindle
    finally:
        if brindle.poll() is None:
            brindle.terminate()
            try:
                brindle.wait(30)
            except subprocess.TimeoutExpired:
                brindle.kill()
                brindle.wait()


def cancel_before_the_first_audio(program, env, work):
    music = os.path.join(work, "Music")
    old = os.path.join(music, "joined.wav")
    write_pattern_wav(old, 5, 9)
    old_bytes = read(old)
    tracks = [os.path.join(music, n) for n in ("one.wav", "two.wav")]
    write_pattern_wav(tracks[0], 8, 1)
    write_pattern_wav(tracks[1], 1, 2)
    # 40 KB a second: the first two seconds of audio, after which the join would replace the
    # old file, take about nine.
    with running(program, dict(env, BRINDLE_SLOW_COPY_RATE="40000"), tracks, work) as brindle:
        window = desktop.check_caption("Brindle")
        if not window:
            return
        time.sleep(1)
        for way in ("Esc", "SIGTERM"):
            if not save_as(window, "joined.wav"):
                return
            joining = wait_for("the join dialog", lambda: desktop.x_windows("Joining .*"))
            if not joining:
                return
            if way == "Esc":
                focus(joining[0])
                key("Escape")
                said = wait_for("the box after the cancel", boxes, 30)
                if said and said[0] != "Copying Cancelled.\n%s was left as it was." % old:
                    fail("after Esc before the first audio the box says %r" % said)
                # F1 on the box: the page of Save All, whatever the words of the message.
                f1_on_the_box_opens("joins every track of the list")
                close_box()
            else:
                brindle.send_signal(signal.SIGTERM)
                try:
                    brindle.wait(30)
                except subprocess.TimeoutExpired:
                    fail("SIGTERM during the join did not end Brindle")
            if read(old) != old_bytes:
                fail("%s before the first audio changed the file at the output's name" % way)
            for track in tracks:
                if not os.path.exists(track):
                    fail("%s before the first audio deleted %s" % (way, track))
            if hidden_files(music):
                fail("%s before the first audio left %s" % (way, hidden_files(music)))


def output_renamed_away(program, env, work):
    music = os.path.join(work, "Away")
    os.makedirs(music)
    tracks = [os.path.join(music, n) for n in ("a.wav", "b.wav", "c.wav")]
    for seed, (track, seconds) in enumerate(zip(tracks, (1, 40, 1))):
        write_pattern_wav(track, seconds, seed)
    output = os.path.join(music, "out.wav")
    moved = os.path.join(music, "moved.wav")
    with running(program, env, tracks, work) as brindle:
        window = desktop.check_caption("Brindle")
        if not window:
            return
        time.sleep(1)
        if not save_as(window, "out.wav"):
            return
        # The first source goes once it is safely in; then the output is taken away while the
        # second is copied (about two seconds on this disk).
        if not wait_for("a.wav to be deleted", lambda: not os.path.exists(tracks[0]), 30):
            return
        os.rename(output, moved)
        said = wait_for("the error box", boxes, 30)
        if said and output not in said[0]:
            fail("the box after the output went away does not name it: %r" % said)
        for track in tracks[1:]:
            if not os.path.exists(track):
                fail("%s was deleted after the output had gone" % track)
        close_box()


def shorter_than_its_header(program, env, work):
    music = os.path.join(work, "Piped")
    os.makedirs(music)
    piped = os.path.join(music, "piped.wav")
    # ffmpeg writing to a pipe cannot go back to fill in the sizes: it leaves 0xFFFFFFFF.
    with open(piped, "wb") as out:
        subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                        "sine=frequency=440:duration=0.5:sample_rate=%d" % RATE, "-ac", "2",
                        "-c:a", "pcm_s16le", "-f", "wav", "-"], stdout=out, check=True)
    data = read(piped)
    if struct.unpack_from("<I", data, 4)[0] != 0xFFFFFFFF:
        fail("ffmpeg wrote sizes into its piped file: %r" % data[:44])
    held = data[data.index(b"data") + 8:]
    held = held[:len(held) // FRAME * FRAME]
    plain = os.path.join(music, "plain.wav")
    plain_audio = write_pattern_wav(plain, 1, 3)
    with running(program, dict(env, LD_PRELOAD=""), [piped, plain], work) as brindle:
        window = desktop.check_caption("Brindle")
        if not window:
            return
        time.sleep(1)
        if not save_as(window, "joined.wav"):
            return
        said = wait_for("the box about the piped file", boxes, 30)
        # Deleting is on: the piped file is kept, as its length is not the one it declares.
        wanted = ("%s was not deleted: it holds less audio than its header declares.\n"
                  "%s is shorter than its header says: the audio it holds was joined."
                  % (piped, piped))
        if said and said[0] != wanted:
            fail("after the join the box says %r, not %r" % (said, wanted))
        close_box()
        if not os.path.exists(piped) or os.path.exists(plain):
            fail("after the join piped.wav is %s and plain.wav %s, not kept and deleted"
                 % (os.path.exists(piped), os.path.exists(plain)))
        joined = read(os.path.join(music, "joined.wav"))
        audio = held + plain_audio
        if joined[44:] != audio or struct.unpack_from("<I", joined, 40)[0] != len(audio):
            fail("the joined file is %d bytes declaring %d of audio, not the %d bytes held"
                 % (len(joined), struct.unpack_from("<I", joined, 40)[0], len(audio)))


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    if not shutil.which("ffmpeg"):
        desktop.skip("ffmpeg is not installed (scripts/deps.sh --tests installs it)")
    code = desktop.in_own_session()
    if code is not None:
        return code
    program, slow_copy = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="brindle-ends-")
    env = desktop.program_environment(work)
    desktop.preload(env, slow_copy)
    desktop.speakers_into_nothing(env)
    os.makedirs(os.path.join(work, "Music"))
    settings_with_deletion(work)
    window_manager = desktop.start_window_manager(env)
    try:
        for run in (cancel_before_the_first_audio, output_renamed_away, shorter_than_its_header):
            print("==", run.__name__)
            run(program, env, work)
    finally:
        if failures:
            with open(os.path.join(work, "brindle.log")) as log:
                print(log.read())
        window_manager.terminate()
        window_manager.wait(10)
        shutil.rmtree(work, ignore_errors=True)
    return desktop.verdict("a cancel before the first audio kept the old file, deleting stopped "
                           "when the output went, and a piped file was joined as it is")


if __name__ == "__main__":
    sys.exit(main())
