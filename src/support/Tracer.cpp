#include "support/Tracer.h"

#include "platform/Exception.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

std::string& TraceFolderOverride() {
    static std::string folder;
    return folder;
}

std::string WithSlash(const std::string& folder) {
    return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

// Closes the descriptor on every way out.
class TFileHandle {
public:
    explicit TFileHandle(int fd) : fd_(fd) {}
    ~TFileHandle() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    int Get() const { return fd_; }
    // Closes now; the errno of a failed close, else 0.
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Writes text as the whole content of fileName; 0 or the errno of the failure.
int WriteWhole(const std::string& fileName, const std::string& text) {
    TFileHandle file(::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.Get() < 0)
        return errno;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(file.Get(), text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return file.Release();
}

// Creates folder and its missing parents; errors show up when the file is created.
void MakeFolders(const std::string& folder) {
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

TTraceFile::TTraceFile(std::string traceName) : TraceName(std::move(traceName)) {}

TTraceFile::~TTraceFile() {
    try {
        Close();
    } catch (...) {
        // Nowhere left to put the trace; the run ends without it.
    }
}

void TTraceFile::Close() {
    if (Closed)
        return;
    Closed = true;
    std::string text;
    for (const std::string& line : Lines) {
        text += line;
        text += "\r\n";
    }
    if (WriteWhole(TraceFolder() + TraceName, text) == 0)
        return;
    const std::string fallback = FallbackTraceFolder();
    MakeFolders(fallback);
    const std::string fallbackName = fallback + TraceName;
    if (const int error = WriteWhole(fallbackName, text); error != 0)
        RaiseFileCreateError(fallbackName, error);
}

void TTraceFile::NewLine() {
    Lines.push_back(Line);
    Line.clear();
}

void TTraceFile::Write(const std::string& text) {
    Line += text;
    Line += ' ';
}

void TTraceFile::WriteInt(int64_t value) {
    Write(std::to_string(value));
}

void TTraceFile::WriteLn(const std::string& text) {
    Line += text;
    NewLine();
}

void TTraceFile::WriteSeparator() {
    WriteLn(std::string(42, '-'));
}

std::string ProgramFolder() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return "./";
    const std::string program(buffer, static_cast<size_t>(n));
    return program.substr(0, program.find_last_of('/') + 1);
}

std::string TraceFolder() {
    const std::string& folder = TraceFolderOverride();
    return folder.empty() ? ProgramFolder() : folder;
}

void SetTraceFolder(const std::string& folder) {
    TraceFolderOverride() = folder.empty() ? folder : WithSlash(folder);
}

std::string FallbackTraceFolder() {
    std::string state = AbsoluteEnv("XDG_STATE_HOME");
    if (state.empty())
        state = WithSlash(AbsoluteEnv("HOME")) + ".local/state";
    return WithSlash(state) + "Brindle/";
}
