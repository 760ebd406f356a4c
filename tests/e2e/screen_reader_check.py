#!/usr/bin/env python3
"""Brindle as a screen reader and the window system see it.

Starts the built program on an X display (run it under xvfb-run; it starts its own session bus
with dbus-run-session, in a runtime folder of its own) in a private home with a sound output that plays into nothing and two WAV files, then opens each window with
the keyboard or through the accessibility bus (AT-SPI), as assistive technology would:
- every window's X name (WM_NAME and _NET_WM_NAME) is exactly its caption;
- every control that is showing has a name a screen reader can say;
- the tool bars are called by what they are ("Tool bar", "Playback"), the preview's track box
  is labelled "Track", and Tab reaches the preview's tool bar buttons from the track box.
Windows are framed by a window manager that draws title bars (openbox), as on a desktop.
With SLOW_COPY_LIBRARY (preloaded into the program to make its disk slow) it also runs Save All
and reads the join dialog while the join runs, then cancels it.
Exits 77 (skipped) when an X display, xdotool, xprop, openbox or the AT-SPI Python bindings are
missing.

Usage: screen_reader_check.py PROGRAM [SLOW_COPY_LIBRARY]
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import wave

SKIP = 77


def skip(why):
    print("SKIPPED:", why)
    sys.exit(SKIP)


try:
    import pyatspi
except ImportError:
    skip("python3-pyatspi is not installed (scripts/deps.sh --tests installs it)")
if not os.environ.get("DISPLAY"):
    skip("no X display: run under xvfb-run")
for tool in ("xdotool", "xprop", "openbox"):
    if not shutil.which(tool):
        skip(tool + " is not installed (scripts/deps.sh --tests installs it)")

failures = []


def fail(message):
    print("FAIL:", message)
    failures.append(message)


def wait_for(what, test, limit=15.0):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        result = test()
        if result:
            return result
        time.sleep(0.2)
    fail("timed out waiting for " + what)
    return None


def x_windows(name):
    """The ids of the visible X windows whose name is exactly `name`."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % name],
                           capture_output=True, text=True)
    return found.stdout.split()


def x_names(window):
    """WM_NAME and _NET_WM_NAME of an X window, as xprop prints them."""
    out = subprocess.run(["xprop", "-id", window, "WM_NAME", "_NET_WM_NAME"],
                         capture_output=True, text=True).stdout
    names = []
    for line in out.splitlines():
        if " = " in line:
            value = line.split(" = ", 1)[1]
            names.append(value.strip().strip('"'))
    return names


def check_caption(caption):
    """Waits for the window captioned `caption` and checks its X names; returns its id."""
    windows = wait_for("the window \"%s\"" % caption, lambda: x_windows(caption))
    if not windows:
        subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."])
        return None
    for name in x_names(windows[0]):
        if name != caption:
            fail("the window \"%s\" is named \"%s\" on X" % (caption, name))
    return windows[0]


def focus(window):
    subprocess.run(["xdotool", "windowfocus", "--sync", window])


def open_and_read(window, keys, caption, close_key="Escape"):
    """From `window`, opens the window `caption` with `keys`, checks its X names and the names of
    its controls, then closes it with `close_key` (None: leaves it open)."""
    focus(window)
    key(*keys)
    if check_caption(caption):
        check_names(caption)
        if close_key:
            key(close_key)


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "120"] + list(keys), check=True)
    time.sleep(0.5)


CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER, pyatspi.ROLE_PROGRESS_BAR,
    pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_PAGE_TAB_LIST, pyatspi.ROLE_TABLE, pyatspi.ROLE_LIST,
    pyatspi.ROLE_TOOL_BAR, pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_MENU, pyatspi.ROLE_STATUS_BAR,
}


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name.lower().startswith("brindle"):
            return app
    return None


def walk(node, visit, depth=0):
    if node is None or depth > 40:
        return
    visit(node)
    try:
        children = list(node)
    except Exception:
        return
    for child in children:
        walk(child, visit, depth + 1)


def unnamed_controls(window_name):
    """The showing controls of the window whose accessible name is `window_name` without a name."""
    app = wait_for("Brindle on the accessibility bus", application)
    if app is None:
        return []
    unnamed = []
    frames = [w for w in app if w is not None and w.name == window_name]
    if not frames:
        fail("no accessible window named \"%s\" (windows: %s)"
             % (window_name, [w.name for w in app if w is not None]))
        return []

    def visit(node):
        states = node.getState()
        if not states.contains(pyatspi.STATE_SHOWING):
            return
        if node.getRole() in CONTROL_ROLES and not node.name.strip():
            unnamed.append("%s in %s" % (node.getRoleName(), node.parent.getRoleName()))

    walk(frames[0], visit)
    return unnamed


def check_names(window_name):
    for control in unnamed_controls(window_name):
        fail("a %s of \"%s\" has no accessible name" % (control, window_name))


def find(window_name, role, name):
    app = application()
    frames = [w for w in app if w is not None and w.name == window_name] if app else []
    found = []

    def visit(node):
        if node.getRole() == role and (name is None or node.name == name):
            found.append(node)

    if frames:
        walk(frames[0], visit)
    return found


def focused(window_name):
    """The control of the window `window_name` that has the keyboard focus, or None."""
    app = application()
    frames = [w for w in app if w is not None and w.name == window_name] if app else []
    found = []

    def visit(node):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            found.append(node)

    if frames:
        walk(frames[0], visit)
    return found[-1] if found else None


def labels_of(node):
    """The names of what labels `node` for a screen reader: its name and its labels."""
    names = [node.name]
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def check_tool_bar(window_name, name):
    bars = find(window_name, pyatspi.ROLE_TOOL_BAR, None)
    if [b.name for b in bars] != [name]:
        fail("the tool bars of \"%s\" are called %s, not [\"%s\"]"
             % (window_name, [b.name for b in bars], name))


PAUSE_ROLES = ("toggle button", "check box")
PAUSE_ROLE = "toggle button"


def check_preview():
    """The preview's tool bar and track box by their names, and Tab from the track box through
    the tool bar's buttons."""
    check_tool_bar("Preview Tracks", "Playback")
    boxes = find("Preview Tracks", pyatspi.ROLE_COMBO_BOX, None)
    if not boxes or "Track" not in labels_of(boxes[0]):
        fail("the preview's track box is not labelled \"Track\" (%s)"
             % [labels_of(b) for b in boxes])
        return
    boxes[0].queryComponent().grabFocus()
    time.sleep(0.3)
    reached = []
    for _ in range(4):
        key("Tab")
        now = focused("Preview Tracks")
        reached.append((now.getRoleName(), now.name) if now else None)
    # Previous is disabled on the first track, and so passed over. Pause stays down while
    # paused: a screen reader has it as a button that is on or off.
    wanted = [("push button", "Play"), ("push button", "Stop"), (PAUSE_ROLE, "Pause"),
              ("push button", "Next")]
    reached = [(PAUSE_ROLE, name) if name == "Pause" and role in PAUSE_ROLES else (role, name)
               for role, name in (r or (None, None) for r in reached)]
    if reached != wanted:
        fail("Tab from the track box reaches %s, not the tool bar's buttons %s"
             % (reached, wanted))


def press(node):
    """Presses a control as a keyboard user does: focus it (through the accessibility bus), then
    Space."""
    node.queryComponent().grabFocus()
    time.sleep(0.3)
    key("space")


def box_states():
    """The preferences' check boxes, by name, and whether each is checked."""
    return {b.name: b.getState().contains(pyatspi.STATE_CHECKED)
            for b in find("Preferences", pyatspi.ROLE_CHECK_BOX, None)}


def page_showing():
    """The preferences page showing, known by a control of its own that shows."""
    for role, name, page in ((pyatspi.ROLE_RADIO_BUTTON, "The wave directory last used",
                              "Directories"),
                             (pyatspi.ROLE_CHECK_BOX, "Join every uncompressed WAV format",
                              "Settings"),
                             (pyatspi.ROLE_CHECK_BOX, "Delete files progressively", "Options")):
        if any(c.getState().contains(pyatspi.STATE_SHOWING)
               for c in find("Preferences", role, name)):
            return page
    return None


PAGES = (("alt+d", "Directories"), ("alt+s", "Settings"), ("alt+o", "Options"))


def check_page_letters():
    """On every page, the letters that the Directories and Settings tabs share with check boxes
    of the Options page ("&Delete files progressively", "Show &status bar help") show those
    pages and switch no box; only Space switches "Delete files progressively"."""
    before = box_states()
    if "Delete files progressively" not in before:
        fail("no check box named \"Delete files progressively\" (%s)" % before)
        return
    for page_key, page in PAGES:
        for letter, target in PAGES[:2]:
            key(page_key)
            key(letter)
            after = box_states()
            if page_showing() != target or after != before:
                fail("%s on the %s page shows %s, not %s, and leaves the check boxes %s "
                     "(before: %s)" % (letter, page, page_showing(), target, after, before))
    key("alt+o")
    box = find("Preferences", pyatspi.ROLE_CHECK_BOX, "Delete files progressively")[0]
    for checked in (True, False):
        press(box)
        if box.getState().contains(pyatspi.STATE_CHECKED) != checked:
            fail("Space on \"Delete files progressively\" did not %s it"
                 % ("tick" if checked else "clear"))


def write_wav(path, seconds):
    with wave.open(path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(44100)
        out.writeframes(struct.pack("<hh", 0, 0) * int(44100 * seconds))


def in_own_session():
    """Runs this script again inside a session bus of its own, whose accessibility bus lives in a
    private runtime folder; returns its exit code. None when this already is that run."""
    if os.environ.get("BRINDLE_A11Y_SESSION"):
        return None
    if not shutil.which("dbus-run-session"):
        skip("dbus-run-session is not installed (scripts/deps.sh --tests installs dbus)")
    runtime = tempfile.mkdtemp(prefix="brindle-a11y-run-")
    try:
        env = dict(os.environ, BRINDLE_A11Y_SESSION="1", XDG_RUNTIME_DIR=runtime)
        return subprocess.run(["dbus-run-session", "--", sys.executable] + sys.argv,
                              env=env).returncode
    finally:
        shutil.rmtree(runtime, ignore_errors=True)


def program_environment(work):
    """The program's environment: a home of its own in `work`, Qt on X with the accessibility
    bus on, and the ALSA configuration `work`/asound.conf (the caller writes it)."""
    env = dict(os.environ)
    env.update({
        "HOME": work,
        "XDG_CONFIG_HOME": os.path.join(work, "config"),
        "XDG_STATE_HOME": os.path.join(work, "state"),
        "QT_QPA_PLATFORM": "xcb",
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        "QT_ACCESSIBILITY": "1",
        "ALSA_CONFIG_PATH": os.path.join(work, "asound.conf"),
    })
    return env


def preload(env, library):
    """Preloads `library` into the program; a sanitized program takes it before its sanitizer
    runtime."""
    env["LD_PRELOAD"] = library
    env["ASAN_OPTIONS"] = ":".join(
        filter(None, [env.get("ASAN_OPTIONS"), "verify_asan_link_order=0"]))


def speakers_into_nothing(env):
    """An ALSA configuration whose one output, "Speakers", plays into nothing."""
    with open(env["ALSA_CONFIG_PATH"], "w") as conf:
        conf.write('pcm.speakers { type file; slave.pcm { type null }; file "/dev/null"; '
                   'format "raw"; hint { show on; description "Speakers" } }\n'
                   'ctl.speakers { type hw; card 0 }\n')


def start_window_manager(env):
    """A desktop's window manager, title bars and borders around every window: openbox, once it
    has taken the screen."""
    window_manager = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for("openbox", lambda: "window id" in subprocess.run(
        ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True).stdout)
    return window_manager


def stop(brindle, window_manager, work):
    """Ends the program and the window manager, and removes the work folder."""
    brindle.terminate()
    try:
        brindle.wait(10)
    except subprocess.TimeoutExpired:
        brindle.kill()
    window_manager.terminate()
    window_manager.wait(10)
    shutil.rmtree(work, ignore_errors=True)


def verdict(success):
    """The exit code: 1 after any failure, else 0 with `success` printed."""
    if failures:
        print("%d failures" % len(failures))
        return 1
    print(success)
    return 0


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__)
        return 2
    code = in_own_session()
    if code is not None:
        return code
    program = sys.argv[1]
    work = tempfile.mkdtemp(prefix="brindle-a11y-")
    env = program_environment(work)
    slow_copy = sys.argv[2] if len(sys.argv) == 3 else None
    if slow_copy:
        preload(env, slow_copy)
    speakers_into_nothing(env)
    music = os.path.join(work, "Music")
    os.makedirs(music)
    tracks = [os.path.join(music, name) for name in ("one.wav", "two.wav")]
    # The first track is long enough for a join on the slow disk to last seconds.
    write_wav(tracks[0], 60)
    write_wav(tracks[1], 1.5)

    window_manager = start_window_manager(env)
    brindle = subprocess.Popen([program] + tracks, env=env, stdout=subprocess.DEVNULL,
                               stderr=open(os.path.join(work, "brindle.log"), "w"))
    try:
        main_window = check_caption("Brindle")
        if main_window is None:
            return 1
        focus(main_window)
        time.sleep(1)
        check_names("Brindle")
        check_tool_bar("Brindle", "Tool bar")

        key("alt+o", "p")
        prefs = check_caption("Preferences")
        if prefs:
            # The folder browser from the Directories page (showing first), reached through the
            # accessibility bus as a screen reader user would.
            radios = find("Preferences", pyatspi.ROLE_RADIO_BUTTON, "Directory:")
            if radios:
                press(radios[0])
                browse = find("Preferences", pyatspi.ROLE_PUSH_BUTTON, "Browse Directories")
                if browse:
                    press(browse[0])
                    if check_caption("Default Wave Directory"):
                        key("Escape")
                else:
                    buttons = find("Preferences", pyatspi.ROLE_PUSH_BUTTON, None)
                    fail("no button named \"Browse Directories\" in the preferences (buttons: %s)"
                         % [b.name for b in buttons])
            else:
                fail("no radio button named \"Directory:\" in the preferences")
            focus(prefs)
            check_names("Preferences")
            for page in ("alt+s", "alt+o"):
                key(page)
                check_names("Preferences")
            check_page_letters()
            key("Escape")

        open_and_read(main_window, ["alt+f", "v"], "Preview Tracks", close_key=None)
        if x_windows("Preview Tracks"):
            check_preview()
            focus(x_windows("Preview Tracks")[0])
            key("Escape")

        if slow_copy:
            # Save All into a new file beside the tracks; the join dialog is read while the
            # first track is copied, then Esc cancels the join and Enter closes its message.
            focus(main_window)
            key("ctrl+s")
            windows = wait_for("the save dialog", lambda: x_windows("Save As.*"))
            if windows:
                focus(windows[0])
                subprocess.run(["xdotool", "type", "--delay", "20", "joined.wav"], check=True)
                key("Return")
                joining = check_caption("Joining one.wav...")
                if joining:
                    check_names("Joining one.wav...")
                    focus(joining)
                    key("Escape")
                    wait_for("the join to end",
                             lambda: not x_windows("Joining .*") or None)
                    key("Return")

        open_and_read(main_window, ["alt+h", "a"], "About Brindle")
        open_and_read(main_window, ["F1"], "Brindle Help", close_key=None)
    finally:
        stop(brindle, window_manager, work)
    return verdict("every caption exact on X, every showing control named")


if __name__ == "__main__":
    sys.exit(main())
