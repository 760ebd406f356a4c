#pragma once
// Test fixtures made by the tests themselves: temporary folders, files and WAV files.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

using Bytes = std::vector<uint8_t>;

// A fresh folder under the system's temporary folder, removed with its contents at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    // Full name of a file inside the folder.
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// The message of the Exception that action throws, or "" when it throws none.
std::string MessageOf(const std::function<void()>& action);

// Runs action with every file this process writes limited to limit bytes, as on a disk that
// fills up (SIGXFSZ ignored, so a write past the limit fails with EFBIG).
void WithFileSizeLimit(uint64_t limit, const std::function<void()>& action);

void WriteFileBytes(const std::string& name, const Bytes& bytes);
Bytes ReadFileBytes(const std::string& name);
// The whole file as text.
std::string FileText(const std::string& name);
// The names in a folder, sorted: to see what a save left behind.
std::vector<std::string> FolderNames(const std::string& folder);

// Makes `home` this process's home: HOME and the XDG config, state, runtime, data and cache
// folders point into it (created), so that nothing touches the user's own.
void UsePrivateHome(const std::filesystem::path& home);

// Little-endian appenders for building files by hand.
void PutId(Bytes& out, const char (&id)[5]);
void PutU16(Bytes& out, uint16_t v);
void PutU32(Bytes& out, uint32_t v);

struct WavSpec {
    uint16_t formatTag = 1;
    uint16_t channels = 2;
    uint32_t sampleRate = 44100;
    uint16_t bitsPerSample = 16;
    // 0: derived from the three above.
    uint32_t bytesPerSec = 0;
    uint16_t blockAlign = 0;
};

// A canonical 44-byte-header WAV file holding `audio` as its data chunk.
Bytes MakeWav(const WavSpec& spec, const Bytes& audio);

// dataBytes of a repeating non-zero pattern that differs per seed (never silence).
Bytes PatternAudio(uint32_t dataBytes, uint32_t seed = 1);

// Writes MakeWav(spec, PatternAudio(dataBytes, seed)) to name and returns the audio.
Bytes WriteWav(const std::string& name, const WavSpec& spec, uint32_t dataBytes, uint32_t seed = 1);

// The text in single quotes for sh, any quote in it escaped.
std::string Quoted(const std::string& text);
// Whether sh finds program on the PATH.
bool Installed(const std::string& program);

// What a command line did: its exit code (-1 when it did not exit), its output and its errors.
struct ShellRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};
// Runs command under sh with no input, its output and errors kept in files "stdout" and "stderr"
// of folder (replaced at each run).
ShellRun RunShell(const std::string& command, const std::string& folder);

// Starts program with args, its errors going to errFile and env ("NAME=VALUE") added to its
// environment; returns its process id, -1 when it could not be started.
pid_t SpawnProgram(const std::string& program, std::vector<std::string> args,
                   const std::string& errFile, std::vector<std::string> env = {});
// Waits for the process: its exit code, -1 when it was ended by a signal.
int ExitCodeOf(pid_t pid);

} // namespace testing_support

// "ASAN_OPTIONS=..." for a program started with a library preloaded: a sanitized build would
// otherwise refuse to start, as its runtime no longer comes first. The options already set are
// kept.
std::string SanitizerOptionsForPreload();
