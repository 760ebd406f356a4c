#!/usr/bin/env python3
"""Brings the texts of the sources into the translations, or checks that they are complete.

    scripts/update-translations.py            refresh translations/*.ts and *.po from the sources
    scripts/update-translations.py --check    exit 1 when a translation is out of date with the
                                              sources, unfinished, or breaks a placeholder

The window's texts (tr() in src/gui and src/app) go to Qt's brindle_LANG.ts through lupdate; the
engine's and brindle-join's (Translated() and TranslatableText() in the Qt-free folders and
tools/) go to gettext's brindle_LANG.po through xgettext and msgmerge. New texts arrive
unfinished (.ts) or untranslated (.po); texts gone from the sources are dropped. The check runs
the same refresh on a copy and compares, so a text added without its translations fails it."""
import argparse
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = pathlib.Path(__file__).resolve().parent.parent
GUI_SOURCES = ["src/gui", "src/app"]
CORE_SOURCES = ["src/platform", "src/support", "src/wave", "src/settings", "src/join", "src/split",
                "src/playback", "tools"]
PLACEHOLDER = re.compile(r"%\d")


def languages():
    return (ROOT / "translations" / "LINGUAS").read_text().split()


def run(command):
    subprocess.run(command, check=True, cwd=ROOT, stdout=subprocess.DEVNULL)


def refresh(folder, lupdate):
    """Updates the .ts and .po files in folder from the sources."""
    ts = [str(folder / f"brindle_{lang}.ts") for lang in languages()]
    run([lupdate, "-silent", "-no-obsolete", "-locations", "none", "-source-language", "en", "-I", "src",
         *GUI_SOURCES, "-ts", *ts])
    sources = sorted(str(p.relative_to(ROOT)) for d in CORE_SOURCES
                     for p in (ROOT / d).rglob("*") if p.suffix in (".cpp", ".h"))
    with tempfile.TemporaryDirectory() as scratch:
        pot = pathlib.Path(scratch) / "brindle.pot"
        run(["xgettext", "--language=C++", "--from-code=UTF-8", "--no-location", "--no-wrap",
             "--omit-header", "--keyword=Translated", "--keyword=TranslatableText",
             "--keyword=TranslatedCount:1,2", "-o", str(pot), *sources])
        for lang in languages():
            po = folder / f"brindle_{lang}.po"
            run(["msgmerge", "--quiet", "--update", "--backup=none", "--no-fuzzy-matching",
                 "--no-wrap", "--no-location", str(po), str(pot)])
            run(["msgattrib", "--no-obsolete", "--no-wrap", "-o", str(po), str(po)])


def placeholders(text):
    return sorted(set(PLACEHOLDER.findall(text or "")))


def ts_faults(path):
    faults = []
    for message in ET.parse(path).getroot().iter("message"):
        source = message.findtext("source")
        translation = message.find("translation")
        forms = [f.text for f in translation.iter("numerusform")] or [translation.text]
        if translation.get("type") in ("unfinished", "vanished", "obsolete") or not all(forms):
            faults.append(f"{path.name}: not translated: {source!r}")
            continue
        for form in forms:
            if placeholders(form) != placeholders(source):
                faults.append(f"{path.name}: placeholders differ: {source!r} -> {form!r}")
            if ("&" in source.replace("&&", "")) != ("&" in form.replace("&&", "")):
                faults.append(f"{path.name}: mnemonic lost or added: {source!r} -> {form!r}")
    return faults


def po_faults(path):
    faults = []
    for kind in ("--untranslated", "--only-fuzzy"):
        left = subprocess.run(["msgattrib", kind, "--no-wrap", str(path)], check=True,
                              capture_output=True, text=True).stdout
        # A msgid may run over several lines; the header's is empty.
        for lines in re.findall(r'^msgid ((?:".*"\n)+)', left, re.M):
            msgid = "".join(re.findall(r'^"(.*)"$', lines, re.M))
            if msgid:
                faults.append(f"{path.name}: not translated: {msgid[:100]!r}")
    entries = re.findall(r'^msgid "(.*)"\n(?:msgid_plural "(.*)"\n)?((?:msgstr(?:\[\d\])? ".*"\n)+)',
                         path.read_text(), re.M)
    for msgid, plural, strs in entries:
        for text in re.findall(r'^msgstr(?:\[\d\])? "(.*)"$', strs, re.M):
            if msgid and text and placeholders(text) != placeholders(msgid):
                faults.append(f"{path.name}: placeholders differ: {msgid!r} -> {text!r}")
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--lupdate", default=shutil.which("lupdate") or "/usr/lib/qt6/bin/lupdate")
    args = parser.parse_args()
    translations = ROOT / "translations"
    if not args.check:
        refresh(translations, args.lupdate)
        return 0
    faults = []
    with tempfile.TemporaryDirectory() as scratch:
        copy = pathlib.Path(scratch)
        for lang in languages():
            for suffix in (".ts", ".po"):
                name = f"brindle_{lang}{suffix}"
                if not (translations / name).is_file():
                    faults.append(f"{name}: missing")
                else:
                    shutil.copy(translations / name, copy / name)
        if faults:
            print("\n".join(faults))
            return 1
        refresh(copy, args.lupdate)
        for lang in languages():
            for suffix in (".ts", ".po"):
                name = f"brindle_{lang}{suffix}"
                if (copy / name).read_bytes() != (translations / name).read_bytes():
                    faults.append(f"{name}: out of date with the sources "
                                  "(run scripts/update-translations.py)")
            faults += ts_faults(copy / f"brindle_{lang}.ts")
            faults += po_faults(copy / f"brindle_{lang}.po")
    print("\n".join(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
