/*
 * Provides the file, process and environment helpers that tests share. These cover temporary
 * folders, whole-file reads and writes, a minimal WAV writer fed by reproducible pattern audio, a
 * temporary file-size limit, shell quoting and running, and spawning child programs. PutId, PutU16
 * and PutU32 are also the byte writers of the RIFF helpers.
 */
#include "TestFiles.h"

#include "platform/Exception.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace testing_support {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brindle-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the writable string buffer becomes the new folder's
    // name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Owner permissions are restored on the top folder first, so a folder a test made read-only
    // can still be removed. Failures go to ec instead of throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

void WriteFileBytes(const std::string& name, const Bytes& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + name);
}

Bytes ReadFileBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + name);
    // Reads every byte up to end of file, zeros and newlines included.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::string FileText(const std::string& name) {
    const Bytes bytes = ReadFileBytes(name);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorted because directory_iterator gives no order.
    std::sort(names.begin(), names.end());
    return names;
}

void UsePrivateHome(const std::filesystem::path& home) {
    namespace fs = std::filesystem;
    for (const char* sub : {"config", "state", "runtime", "data", "cache"})
        fs::create_directories(home / sub);
    // The runtime folder is owner-only, as programs expect of XDG_RUNTIME_DIR.
    fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
}

void PutId(Bytes& out, const char (&id)[5]) {
    // Byte by byte: GCC 12 warns falsely about a range insert here at -O2.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(id[i]));
}

// Little-endian, low byte first: PutU32(0x11223344) writes 44 33 22 11.
void PutU16(Bytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(Bytes& out, uint32_t v) {
    PutU16(out, static_cast<uint16_t>(v));
    PutU16(out, static_cast<uint16_t>(v >> 16));
}

Bytes MakeWav(const WavSpec& spec, const Bytes& audio) {
    const uint16_t blockAlign = spec.blockAlign
                                    ? spec.blockAlign
                                    : static_cast<uint16_t>(spec.channels * spec.bitsPerSample / 8);
    const uint32_t bytesPerSec = spec.bytesPerSec ? spec.bytesPerSec : blockAlign * spec.sampleRate;
    Bytes out;
    PutId(out, "RIFF");
    // 36 counts WAVE, the 24-byte fmt chunk and the 8-byte data header, so 1000 audio bytes
    // declare 1036.
    PutU32(out, static_cast<uint32_t>(36 + audio.size()));
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, spec.formatTag);
    PutU16(out, spec.channels);
    PutU32(out, spec.sampleRate);
    PutU32(out, bytesPerSec);
    PutU16(out, blockAlign);
    PutU16(out, spec.bitsPerSample);
    PutId(out, "data");
    PutU32(out, static_cast<uint32_t>(audio.size()));
    out.insert(out.end(), audio.begin(), audio.end());
    return out;
}

Bytes PatternAudio(uint32_t dataBytes, uint32_t seed) {
    Bytes audio(dataBytes);
    // The same seed always gives the same bytes. OR-ing 1 makes every byte odd, so no byte is
    // zero.
    uint32_t x = seed * 2654435761u + 1;
    for (auto& b : audio) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<uint8_t>((x >> 24) | 1);
    }
    return audio;
}

Bytes WriteWav(const std::string& name, const WavSpec& spec, uint32_t dataBytes, uint32_t seed) {
    Bytes audio = PatternAudio(dataBytes, seed);
    WriteFileBytes(name, MakeWav(spec, audio));
    // Returns the audio alone, to compare with what a reader hands back.
    return audio;
}

std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& e) {
        // Only Exception is caught and other exceptions propagate; no throw at all gives an empty
        // string.
        return e.Message();
    }
    return "";
}

void WithFileSizeLimit(uint64_t limit, const std::function<void()>& action) {
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // Ignoring SIGXFSZ makes a write beyond the limit fail with EFBIG instead of ending the
    // process. Both the limit and the handler are restored whether action returns or throws.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = limit;
    if (setrlimit(RLIMIT_FSIZE, &small) != 0)
        throw std::runtime_error("setrlimit(RLIMIT_FSIZE) failed");
    try {
        action();
    } catch (...) {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        throw;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
}

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

bool Installed(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

ShellRun RunShell(const std::string& command, const std::string& folder) {
    const std::string out = folder + "/stdout";
    const std::string err = folder + "/stderr";
    const int status =
        std::system((command + " >" + Quoted(out) + " 2>" + Quoted(err) + " </dev/null").c_str());
    ShellRun run;
    // A command ended by a signal gives -1. stdout and stderr go to files in folder, which are
    // then read back.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = FileText(out);
    run.err = FileText(err);
    return run;
}

pid_t SpawnProgram(const std::string& program, std::vector<std::string> args,
                   const std::string& errFile, std::vector<std::string> env) {
    // args and env are taken by value, so argv and envp can point into their writable buffers
    // until posix_spawn returns.
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stderr goes to errFile, which is created or emptied.
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    std::vector<char*> envp;
    for (std::string& variable : env)
        envp.push_back(variable.data());
    for (char** variable = environ; *variable != nullptr; ++variable)
        envp.push_back(*variable);
    envp.push_back(nullptr);
    // posix_spawn does not search PATH, so program must be a path; the given variables come before
    // the inherited environment.
    const int result = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return result == 0 ? pid : -1;
}

int ExitCodeOf(pid_t pid) {
    int status = 0;
    // Blocks until the child ends; returns -1 when waiting fails or the child did not exit
    // normally.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace testing_support

std::string SanitizerOptionsForPreload() {
    // Keeps any ASAN_OPTIONS and appends verify_asan_link_order=0; when it is unset, this gives
    // ASAN_OPTIONS=:verify_asan_link_order=0.
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (options != nullptr ? options : "") +
           ":verify_asan_link_order=0";
}
