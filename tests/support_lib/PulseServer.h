#pragma once
// A private PulseAudio daemon with a null sink, which plays in real time like a sound card: one
// per fixture, in a runtime folder of its own, reached through ALSA's "pulse" PCM. The daemon
// binary comes with the README's install commands; a test skips only where it is missing.

#include "AlsaTestConfig.h"
#include "TestFiles.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testing_support {

class PulseServer {
public:
    static std::string Binary() {
        for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
            const std::string path = std::string(dir) + "/pulseaudio";
            if (::access(path.c_str(), X_OK) == 0)
                return path;
        }
        return {};
    }

    // Starts the daemon and points this process (libpulse, ALSA) at it; false when it did not
    // come up within five seconds (`Log()` tells why).
    bool Start() {
        namespace fs = std::filesystem;
        const fs::path runtime = dir.Path() / "runtime";
        fs::create_directories(runtime / "pulse");
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        socket = (runtime / "pulse" / "native").string();
        for (const char* name : {"XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH"}) {
            const char* value = std::getenv(name);
            saved.push_back({name, value ? value : ""});
        }
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("PULSE_RUNTIME_PATH", (runtime / "pulse").c_str(), 1);
        setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
        // Clients never start a daemon of their own.
        std::ofstream(dir.File("client.conf")) << "autospawn = no\n";
        setenv("PULSE_CLIENTCONFIG", dir.File("client.conf").c_str(), 1);

        const std::vector<std::string> args = {
            Binary(),
            "-n",
            "--daemonize=no",
            "--use-pid-file=no",
            "--exit-idle-time=-1",
            "--log-target=file:" + dir.File("pulse.log"),
            "-L",
            "module-null-sink",
            "-L",
            "module-native-protocol-unix auth-anonymous=1 socket=" + socket,
        };
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            pid = -1;
            return false;
        }
        for (int i = 0; i < 500; ++i) {
            if (fs::exists(socket))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // The ALSA configuration of this process: the sound server's PCM, listed as "Pulse Out".
    void UseAlsa() {
        const std::string config = dir.File("asound.conf");
        UseAlsaConfig(config, {});
        std::ofstream(config, std::ios::app)
            << "pcm.pulse { type pulse\n  hint { show on; description \"Pulse Out\" } }\n"
            << "ctl.pulse { type pulse }\n";
    }

    std::string Log() const { return FileText(dir.File("pulse.log")); }

    ~PulseServer() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
        unsetenv("PULSE_SERVER");
        unsetenv("PULSE_CLIENTCONFIG");
        for (const auto& [name, value] : saved)
            value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
    }

private:
    TempDir dir;
    std::string socket;
    pid_t pid = -1;
    std::vector<std::pair<std::string, std::string>> saved; // the environment before Start
};

} // namespace testing_support
