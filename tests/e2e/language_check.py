#!/usr/bin/env python3
"""Brindle in German, as a German user and a screen reader meet it.

Starts the built program with LANG=de_DE.UTF-8 on an X display (run it under xvfb-run; a
session bus of its own, openbox framing the windows) with a stereo and a mono WAV file, so that
the mono one is refused, and reads through the accessibility bus (AT-SPI):
- the refusal box's message, the engine's own text, in German;
- the menu bar's menus and the File menu's commands in German;
- the preferences: caption, page tabs and a check box in German;
- the open dialog (Qt's own): its caption and its Open and Cancel buttons in German.
Exits 77 (skipped) when the tools of the screen reader check or the de_DE.UTF-8 locale are
missing (scripts/deps.sh installs them).

Usage: language_check.py PROGRAM
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_reader_check as a11y  # noqa: E402  (skips when its tools are missing)

import pyatspi  # noqa: E402

LOCALE = "de_DE.UTF-8"


def names(nodes):
    return [n.name for n in nodes]


def expect(what, found, wanted):
    if found != wanted:
        a11y.fail("%s: %s, not %s" % (what, found, wanted))



def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    locales = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    if "de_DE.utf8" not in locales:
        a11y.skip("the locale %s is not generated (scripts/deps.sh generates it)" % LOCALE)
    code = a11y.in_own_session()
    if code is not None:
        return code
    program = sys.argv[1]
    work = tempfile.mkdtemp(prefix="brindle-de-")
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANGUAGE"}
    env.update({
        "LANG": LOCALE,
        "HOME": work,
        "XDG_CONFIG_HOME": os.path.join(work, "config"),
        "XDG_STATE_HOME": os.path.join(work, "state"),
        "QT_QPA_PLATFORM": "xcb",
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        "QT_ACCESSIBILITY": "1",
        "ALSA_CONFIG_PATH": os.path.join(work, "asound.conf"),
    })
    with open(env["ALSA_CONFIG_PATH"], "w") as conf:
        conf.write('pcm.speakers { type file; slave.pcm { type null }; file "/dev/null"; '
                   'format "raw"; hint { show on; description "Speakers" } }\n'
                   'ctl.speakers { type hw; card 0 }\n')
    stereo = os.path.join(work, "stereo.wav")
    mono = os.path.join(work, "mono.wav")
    a11y.write_wav(stereo, 1)
    with a11y.wave.open(mono, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(44100)
        out.writeframes(b"\0\0" * 44100)

    window_manager = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    a11y.wait_for("openbox", lambda: "window id" in subprocess.run(
        ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True).stdout)
    brindle = subprocess.Popen([program, stereo, mono], env=env, stdout=subprocess.DEVNULL,
                               stderr=open(os.path.join(work, "brindle.log"), "w"))
    try:
        # The refusal of the mono file: the box captioned Brindle over the main window.
        refusal = "mono.wav ist eine WAV-Datei mit Mono. Sie sollte wie die anderen Dateien " \
                  "Stereo sein."
        app = a11y.wait_for("Brindle on the accessibility bus", a11y.application)
        if app is None:
            return 1
        box = a11y.wait_for("the refusal box", lambda: [
            w for w in a11y.application() if w is not None and w.name == "Brindle"
            and any(refusal in t for t in dialog_text_of(w))])
        if box:
            buttons = []
            a11y.walk(box[0], lambda n: buttons.append(n.name)
                      if n.getRole() == pyatspi.ROLE_PUSH_BUTTON else None)
            expect("the refusal box's buttons", buttons, ["OK"])
            a11y.key("Return")
        main_window = a11y.check_caption("Brindle")
        if main_window is None:
            return 1
        a11y.focus(main_window)
        bars = a11y.find("Brindle", pyatspi.ROLE_MENU_BAR, None)
        expect("the menus", [names(list(b)) for b in bars],
               [["Datei", "Bearbeiten", "Optionen", "Hilfe"]])
        expect("the tool bar", names(a11y.find("Brindle", pyatspi.ROLE_TOOL_BAR, None)),
               ["Werkzeugleiste"])
        file_menu = a11y.find("Brindle", pyatspi.ROLE_MENU, "Datei")
        if file_menu:
            items = [n.name for n in file_menu[0] if n.getRole() == pyatspi.ROLE_MENU_ITEM]
            expect("the File menu", items, ["Neu", "Öffnen...", "Titel vorhören...",
                                            "Alle speichern...", "Datei teilen...", "Beenden"])

        # The preferences by their German mnemonics: Alt+O (Optionen), E (Einstellungen...).
        a11y.key("alt+o", "e")
        if a11y.check_caption("Einstellungen"):
            expect("the preferences' pages",
                   names(a11y.find("Einstellungen", pyatspi.ROLE_PAGE_TAB, None)),
                   ["Verzeichnisse", "Einstellungen", "Optionen"])
            a11y.key("alt+e")
            boxes = names(a11y.find("Einstellungen", pyatspi.ROLE_CHECK_BOX, None))
            if "Jedes unkomprimierte WAV-Format zusammenfügen" not in boxes:
                a11y.fail("the Settings page's check boxes are %s" % boxes)
            a11y.key("Escape")

        # Qt's open dialog, in German from Qt's own translations.
        a11y.focus(main_window)
        a11y.key("ctrl+o")
        if a11y.check_caption("Datei öffnen"):
            buttons = names(a11y.find("Datei öffnen", pyatspi.ROLE_PUSH_BUTTON, None))
            for wanted in ("Öffnen", "Abbrechen"):
                if wanted not in buttons:
                    a11y.fail("no button \"%s\" in the open dialog (buttons: %s)"
                              % (wanted, buttons))
            a11y.key("Escape")
    finally:
        brindle.terminate()
        try:
            brindle.wait(10)
        except subprocess.TimeoutExpired:
            brindle.kill()
        window_manager.terminate()
        window_manager.wait(10)
        shutil.rmtree(work, ignore_errors=True)

    if a11y.failures:
        print("%d failures" % len(a11y.failures))
        return 1
    print("menus, refusal, preferences and open dialog read in German")
    return 0


def dialog_text_of(window):
    texts = []
    a11y.walk(window, lambda n: texts.append(n.name)
              if n.getRole() == pyatspi.ROLE_LABEL else None)
    return texts


if __name__ == "__main__":
    sys.exit(main())
