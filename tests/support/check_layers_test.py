#!/usr/bin/env python3
"""The layer check's rule on process-wide state, on lines it must flag and lines it must pass
(run by ctest as SourceLayersRules)."""
import importlib.util
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent.parent
spec = importlib.util.spec_from_file_location("check_layers", ROOT / "scripts" / "check-layers.py")
check = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check)

FLAGGED = [
    "    static BrowseHook hook;",
    "    static HelpKeyFilter* filter = nullptr;",
    "    static QPointer<ToolTipFilter> filter;",
    "    static std::once_flag once;",
    "static int calls = 0;",
    "std::function<void()> OnSignal;",
    "int Counter = 0;",
    "thread_local std::string last;",
    "inline static std::vector<int> seen{};",
    "std::map<int, std::string> names = {",
    "    static std::array<int, 3> sizes{",
]
PASSED = [
    "    static constexpr int Size = 4;",
    "    static const auto pageBytes = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));",
    "inline constexpr int32_t MaxGapLength = 10;",
    "constexpr const char* Separator = \"::/\";",
    "    static MapColor Rgb(int red, int green, int blue);",
    "    [[noreturn]] static void RaiseCancel();",
    "WaveInfo ReadWave(ByteSource& source, bool allFormats = false);",
    "void ShowCurrentException(const QString& topic = {});",
    "namespace fs = std::filesystem;",
    "using CopyRangeFn = std::function<ssize_t(int, off_t*)>;",
    "    int Count = 0;",
    "    const auto x = static_cast<int>(y);",
    "// static int commented = 0;",
    "void Help::ShowContents() {",
    "const std::map<int, std::string> names = {",
    "bool InBuildTree(const std::string& programFolder) {",
    "int64_t FilePath::FreeSpace() const {",
    "UniqueFd JoinEngine::ReleaseOutFile() noexcept {",
    "int SignalPipe[2] = {-1, -1};",  # the one with a reason, in its own file below
]


def main():
    failures = []
    for line in FLAGGED:
        if not check.process_state("src/x.cpp", line):
            failures.append(f"not flagged: {line}")
    for line in PASSED:
        if check.process_state("src/gui/TermSignal.cpp", line):
            failures.append(f"flagged: {line}")
    if not check.process_state("src/gui/Other.cpp", "int SignalPipe[2] = {-1, -1};"):
        failures.append("the signal pipe's exception holds in another file")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
