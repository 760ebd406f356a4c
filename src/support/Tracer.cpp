/*
 * Collects trace text in memory and writes it in one go on Close. Write and WriteInt append words
 * to Line, WriteLn and NewLine move Line into Lines, and Close joins Lines with CR LF. The target
 * folder comes from TraceFolder, which picks the program's folder only when a CMakeCache.txt sits
 * one level up, and otherwise the state folder taken from the environment. A failed write to the
 * chosen folder falls back to the state folder, which is created first. Closed makes any later
 * Close call, including the destructor's, do nothing.
 */
#include "support/Tracer.h"

#include "platform/Exception.h"
#include "platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

std::string WithSlash(const std::string& folder) {
    return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

// Creates folder and its missing parents; errors show up when the file is created.
void MakeFolders(const std::string& folder) {
    // The search starts at index 1 to skip the root of an absolute path: for /a/b/ it makes /a,
    // then /a/b. Failures are ignored here.
    for (size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1))
        ::mkdir(folder.substr(0, slash).c_str(), 0755);
}

// An absolute path from the environment, or empty (relative paths are to be ignored).
std::string AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

} // namespace

TraceFile::TraceFile(std::string traceName, std::string folder)
    : TraceName(std::move(traceName)), Folder(WithSlash(folder)) {}

TraceFile::~TraceFile() {
    try {
        Close();
    } catch (...) {
        // Nowhere left to put the trace; the run ends without it.
    }
}

void TraceFile::Close() {
    if (Closed)
        return;
    // Set first, so that a Close which raises is not repeated by the destructor.
    Closed = true;
    std::string text;
    for (const std::string& line : Lines) {
        text += line;
        text += "\r\n";
    }
    const std::string fallback = FallbackTraceFolder();
    // Skipped when Folder already is the fallback, so that this place is made and written only
    // once, below.
    if (Folder != fallback && WriteFileSafely(Folder + TraceName, text, 0644).Error == 0)
        return;
    MakeFolders(fallback);
    const std::string fallbackName = fallback + TraceName;
    if (const WriteResult result = WriteFileSafely(fallbackName, text, 0644); result.Error != 0)
        RaiseFileCreateError(fallbackName, result.Error);
}

void TraceFile::NewLine() {
    Lines.push_back(Line);
    Line.clear();
}

void TraceFile::Write(const std::string& text) {
    Line += text;
    Line += ' ';
}

void TraceFile::WriteInt(int64_t value) {
    Write(std::to_string(value));
}

void TraceFile::WriteLn(const std::string& text) {
    Line += text;
    NewLine();
}

void TraceFile::WriteSeparator() {
    WriteLn(std::string(42, '-'));
}

std::string ProgramFolder() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return "./";
    // readlink adds no terminator, so the string is built from its n bytes.
    const std::string program(buffer, static_cast<size_t>(n));
    return program.substr(0, program.find_last_of('/') + 1);
}

bool InBuildTree(const std::string& programFolder) {
    struct stat st {};
    return ::stat((programFolder + "../CMakeCache.txt").c_str(), &st) == 0;
}

std::string TraceFolder() {
    // An installed program's folder belongs to the package manager, whoever runs it.
    const std::string program = ProgramFolder();
    return InBuildTree(program) ? program : FallbackTraceFolder();
}

std::string FallbackTraceFolder() {
    std::string state = AbsoluteEnv("XDG_STATE_HOME");
    if (state.empty())
        state = WithSlash(AbsoluteEnv("HOME")) + ".local/state";
    return WithSlash(state) + "Brindle/";
}
