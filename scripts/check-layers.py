#!/usr/bin/env python3
"""Keeps the source tree layered as its folders say (run by ctest as SourceLayers).

Folders are listed from the bottom up; a file may include headers of its own folder and of the
folders listed before it, never of one listed after it. The core folders include no Qt header;
the audio folder uses QtCore only; every folder puts its sources into its own library only.
No source under src/ keeps state for the whole process: no non-const static object, at
namespace scope or in a function (the few with a reason are listed in PROCESS_STATE).
Prints each breach and exits 1; exits 0 when there is none."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
# (folder, library) from the bottom up.
LAYERS = [
    ("src/platform", "brindle_core"),
    ("src/support", "brindle_core"),
    ("src/wave", "brindle_core"),
    ("src/settings", "brindle_core"),
    ("src/join", "brindle_core"),
    ("src/split", "brindle_core"),
    ("src/playback", "brindle_audio"),
    ("src/gui", "brindle_gui"),
    ("src/app", "brindle_gui"),
]
# Programs of their own and the libraries they may use.
TOOLS = {"tools": "brindle_core"}
LIBRARY_ORDER = ["brindle_core", "brindle_audio", "brindle_gui"]
# Qt headers the audio library may use: QtCore's.
QT_CORE = re.compile(r"#include <(QtCore/)?Q(Object|Timer|String|StringList|ByteArray|"
                     r"CoreApplication|Thread|Mutex|ElapsedTimer|Pointer|MetaObject|Vector|"
                     r"List|Map|Variant|DateTime|Debug|SocketNotifier|Event|Locale)>")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/[^"]+"', re.M)
QT_INCLUDE = re.compile(r"^\s*#\s*include\s+<Q[^>]*>", re.M)
SOURCES = re.compile(r"target_sources\((\w+)")
# Process-wide objects that have to be: (file, name) -> why.
PROCESS_STATE = {
    # A signal handler reaches nothing but process-wide state: the pipe it wakes the event
    # loop through.
    ("src/gui/TermSignal.cpp", "SignalPipe"): "the signal pipe",
}
# A "static" object that is not const: static [inline] TYPE NAME [= ...|{...}|[N]];
# (a declaration whose name is followed by "(" is a function).
STATIC_OBJECT = re.compile(r"^\s*(?:\[\[\w+\]\]\s*)?(?:inline\s+)?(?:static|thread_local)\s+"
                           r"(?!(?:inline\s+)?(?:const|constexpr|constinit)\b)"
                           r"[\w:<>,\s\*&]*?(\w+)\s*(?:\[[^\]]*\])?\s*(?:=[^=]|\{|;)")
# An object defined at namespace scope (unindented, as the formatter leaves it):
# TYPE NAME [= ...|{...}|[N]]; (or its initializer opening a block of lines) that is not const,
# a type, an alias or a function.
NAMESPACE_OBJECT = re.compile(r"^(?!(?:static_assert|using|namespace|typedef|template|class|"
                              r"struct|enum|union|extern|constexpr|const|constinit|return|"
                              r"friend|public|private|protected|inline\s+const(?:expr)?)\b)"
                              r"(?:static\s+|thread_local\s+)?[A-Za-z_][\w:<>,\*&() ]*?"
                              r"[\s\*&](\w+)\s*(?:\[[^\]]*\])?\s*"
                              r"(?:(?:=[^=].*|\{.*\})?;|=\s*\{|\{)\s*$")


def process_state(name, text):
    """The non-const static objects of one source's text, as breaches."""
    found = []
    for number, line in enumerate(text.splitlines(), 1):
        code = line.split("//", 1)[0]
        if not code.strip():
            continue
        match = STATIC_OBJECT.match(code) or NAMESPACE_OBJECT.match(code)
        if not match or (str(name), match.group(1)) in PROCESS_STATE:
            continue
        before = code[:match.start(1)]
        if before.count("(") != before.count(")") or before.rstrip().endswith(")"):
            continue  # a parameter of a function's declaration, or its qualifier

        found.append(f"{name}:{number}: process-wide state ({code.strip()}); "
                     f"give it an owner and pass it on")
    return found

def main():
    rank = {folder: i for i, (folder, _) in enumerate(LAYERS)}
    breaches = []
    for folder, library in LAYERS + list(TOOLS.items()):
        base = ROOT / folder
        if not base.is_dir():
            breaches.append(f"{folder}: missing")
            continue
        top = rank.get(folder, len(LAYERS))
        allowed_rank = LIBRARY_ORDER.index(library)
        for path in sorted(base.rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            name = path.relative_to(ROOT)
            for used in INCLUDE.findall(text):
                used_folder = f"src/{used}"
                if used_folder not in rank:
                    breaches.append(f"{name}: includes an unknown folder {used}/")
                elif folder in rank and rank[used_folder] > top:
                    breaches.append(f"{name}: includes {used}/, which lies above {folder}/")
                elif LIBRARY_ORDER.index(dict(LAYERS)[used_folder]) > allowed_rank:
                    breaches.append(f"{name}: includes {used}/ of a library above {library}")
            if folder.startswith("src/"):
                breaches.extend(process_state(name, text))
            for line in QT_INCLUDE.findall(text):
                if library == "brindle_core":
                    breaches.append(f"{name}: the core includes Qt ({line.strip()})")
                elif library == "brindle_audio" and not QT_CORE.match(line.strip()):
                    breaches.append(f"{name}: the audio layer includes Qt beyond QtCore "
                                    f"({line.strip()})")
        cmake = base / "CMakeLists.txt"
        if cmake.exists():
            for target in SOURCES.findall(cmake.read_text()):
                if target.startswith("brindle_") and target != library and target in LIBRARY_ORDER:
                    breaches.append(f"{cmake.relative_to(ROOT)}: adds sources to {target}, "
                                    f"not {library}")
    links = re.findall(r"target_link_libraries\((brindle_\w+)([^)]*)\)",
                       (ROOT / "src" / "CMakeLists.txt").read_text())
    for library, used in links:
        if library == "brindle_core" and "Qt" in used:
            breaches.append(f"src/CMakeLists.txt: the core links Qt ({used.strip()})")
        if library == "brindle_audio" and re.search(r"Qt6::(?!Core\b)", used):
            breaches.append(f"src/CMakeLists.txt: the audio layer links Qt beyond QtCore")
    for breach in breaches:
        print(breach)
    return 1 if breaches else 0

if __name__ == "__main__":
    sys.exit(main())
