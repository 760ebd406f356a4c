// Brindle as a user runs it: the real program on a real X display (Xvfb) under a window manager
// that frames its windows with title bars (openbox), driven with real key presses through
// xdotool, in a private home with a test sound card. One run opens two WAV files from the
// command line, saves them joined through the save dialog and exits from the File menu; one
// closes the window through the window manager in the middle of a join; one restarts the program
// and reopens its dialogs to see that windows come back where they were; another installs the
// build into a temporary prefix and starts the installed program there.
// Run under xvfb-run; without a display, xdotool or openbox the tests are skipped.

#include "AlsaTestConfig.h"
#include "CloseWindow.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using namespace testing_support;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// Polls `done` every 50 ms until it holds or `limit` has passed; the last answer.
bool WaitUntil(const std::function<bool()>& done, Clock::duration limit) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

std::optional<std::string> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path candidate = fs::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return std::nullopt;
}

// A child process with its output in a file; killed and reaped if still running at the end, so
// that no test leaves a program behind.
class Child {
public:
    Child(const std::vector<std::string>& args, const fs::path& outputFile) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (Running()) {
            ::kill(-pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid_ > 0; }
    bool Running() { return Started() && !Exited(); }
    // Waits up to `limit` for the exit; its status code, or nullopt when still running (or
    // ended by a signal).
    std::optional<int> Wait(Clock::duration limit) {
        WaitUntil([this] { return !Running(); }, limit);
        if (!status_ || !WIFEXITED(*status_))
            return std::nullopt;
        return WEXITSTATUS(*status_);
    }

private:
    bool Exited() {
        if (status_)
            return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_)
            status_ = status;
        return status_.has_value();
    }
    pid_t pid_ = -1;
    std::optional<int> status_;
};

struct Result {
    std::optional<int> Status; // nullopt: killed after the time limit
    std::string Output;
};

// Runs a tool to its end, at most `limit`.
Result RunTool(const std::vector<std::string>& args, const fs::path& scratch,
               Clock::duration limit = 10s) {
    const fs::path output = scratch / "tool-output.txt";
    Result result;
    {
        Child child(args, output);
        if (!child.Started())
            return result;
        result.Status = child.Wait(limit);
    }
    result.Output = FileText(output);
    return result;
}

// A user's session: a private home with its own config, state and runtime folders, and a sound
// card that records to a file, so that the program starts as on a desktop with a sound device.
class UserRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X display: run this test under xvfb-run";
        xdotool = FindProgram("xdotool").value_or("");
        if (xdotool.empty())
            GTEST_SKIP() << "xdotool is not installed (scripts/deps.sh --tests installs it)";
        const std::string openbox = FindProgram("openbox").value_or("");
        if (openbox.empty())
            GTEST_SKIP() << "openbox is not installed (scripts/deps.sh --tests installs it)";
        UsePrivateHome(home.Path());
        // The window manager of a desktop: title bars and borders around every window, and the
        // close button's request reaching the program as WM_DELETE_WINDOW.
        windowManager.emplace(std::vector<std::string>{openbox, "--sm-disable"},
                              home.Path() / "openbox-output.txt");
        ASSERT_TRUE(WaitUntil(
            [&] {
                return RunTool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, home.Path())
                           .Output.find("window id") != std::string::npos;
            },
            10s))
            << "openbox did not start: " << FileText(home.Path() / "openbox-output.txt");
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        unsetenv("QT_QPA_PLATFORMTHEME"); // Qt's own file dialog, whatever the desktop
        UseAlsaConfig(home.File("asound.conf"), {{"testcard", "Test Card", home.File("card.raw")}});
    }

    Result Xdo(const std::vector<std::string>& args, Clock::duration limit = 10s) {
        std::vector<std::string> command{xdotool};
        command.insert(command.end(), args.begin(), args.end());
        return RunTool(command, home.Path(), limit);
    }

    // The first visible window whose whole title is `title` (a regular expression), waiting for
    // it up to 20 s; empty when none came.
    std::string WaitForWindow(const std::string& title) {
        const Result found =
            Xdo({"search", "--sync", "--onlyvisible", "--name", "^" + title + "$"}, 20s);
        if (found.Status != 0)
            return {};
        return found.Output.substr(0, found.Output.find('\n'));
    }

    bool WindowVisible(const std::string& title) {
        return Xdo({"search", "--onlyvisible", "--name", "^" + title + "$"}).Status == 0;
    }

    // Gives `window` the keyboard focus (there is no window manager to do it) and presses keys.
    void KeysTo(const std::string& window, const std::vector<std::string>& keys) {
        EXPECT_EQ(Xdo({"windowfocus", "--sync", window}).Status, 0) << "focus " << window;
        std::vector<std::string> args{"key", "--clearmodifiers", "--delay", "50"};
        args.insert(args.end(), keys.begin(), keys.end());
        EXPECT_EQ(Xdo(args).Status, 0);
    }

    // Save All as a user does it: Ctrl+S, the output's name typed into the save dialog, Enter.
    void SaveAllAs(const std::string& window, const std::string& name) {
        KeysTo(window, {"ctrl+s"});
        const std::string saveDialog = WaitForWindow("Save As.*");
        ASSERT_FALSE(saveDialog.empty()) << "no save dialog; on the screen:\n" << VisibleWindows();
        EXPECT_EQ(Xdo({"windowfocus", "--sync", saveDialog}).Status, 0);
        EXPECT_EQ(Xdo({"type", "--delay", "20", name}).Status, 0);
        KeysTo(saveDialog, {"Return"});
    }

    // The program's visible windows, menus included.
    int VisibleProgramWindows() {
        const std::string list = Xdo({"search", "--onlyvisible", "--class", "brindle"}).Output;
        return static_cast<int>(std::count(list.begin(), list.end(), '\n'));
    }

    // Alt+F opens the File menu; once it shows, X is its Exit.
    void ExitFromTheFileMenu(const std::string& window) {
        const int before = VisibleProgramWindows();
        KeysTo(window, {"alt+f"});
        EXPECT_TRUE(WaitUntil([&] { return VisibleProgramWindows() > before; }, 5s))
            << "the File menu did not open";
        EXPECT_EQ(Xdo({"key", "x"}).Status, 0);
    }

    // What is on the screen, for a failure message.
    std::string VisibleWindows() { return Xdo({"search", "--onlyvisible", "--name", "."}).Output; }

    // Where `window` is on the screen (its client area, without the frame), or nullopt.
    std::optional<std::pair<int, int>> WindowPosition(const std::string& window) {
        const Result found = Xdo({"getwindowgeometry", "--shell", window});
        int x = 0, y = 0;
        if (found.Status != 0 ||
            std::sscanf(found.Output.c_str(), "WINDOW=%*d X=%d Y=%d", &x, &y) != 2)
            return std::nullopt;
        return std::make_pair(x, y);
    }

    struct Frame {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // What the user sees of `window`: its client area with the frame the window manager draws
    // around it (title bar and borders, its _NET_FRAME_EXTENTS); nullopt until it is framed.
    std::optional<Frame> FrameOf(const std::string& window) {
        const Result extents = RunTool({"xprop", "-id", window, "_NET_FRAME_EXTENTS"}, home.Path());
        int left = 0, right = 0, top = 0, bottom = 0;
        if (std::sscanf(extents.Output.c_str(), "_NET_FRAME_EXTENTS(CARDINAL) = %d, %d, %d, %d",
                        &left, &right, &top, &bottom) != 4)
            return std::nullopt;
        const std::string info = RunTool({"xwininfo", "-id", window}, home.Path()).Output;
        const auto field = [&](const std::string& name) -> std::optional<int> {
            const size_t at = info.find(name + ":");
            if (at == std::string::npos)
                return std::nullopt;
            return std::atoi(info.c_str() + at + name.size() + 1);
        };
        const auto x = field("Absolute upper-left X"), y = field("Absolute upper-left Y");
        const auto width = field("Width"), height = field("Height");
        if (!x || !y || !width || !height)
            return std::nullopt;
        return Frame{*x - left, *y - top, *width + left + right, *height + top + bottom};
    }

    // Where `window` comes to rest: the same position read twice, half a second apart (at most
    // 10 s), or nullopt.
    std::optional<std::pair<int, int>> SettledPosition(const std::string& window) {
        std::optional<std::pair<int, int>> last = WindowPosition(window);
        WaitUntil(
            [&] {
                std::this_thread::sleep_for(500ms);
                const auto now = WindowPosition(window);
                const bool settled = now && now == last;
                last = now;
                return settled;
            },
            10s);
        return last;
    }

    // A copy of the program in this run's own folder, so that its trace (written beside it)
    // stays away from every other test that runs the program from the build at the same time.
    // A copy of the built program in a build tree of its own (bin/ under a folder with a
    // CMakeCache.txt), so that its trace beside it is the test's alone.
    fs::path OwnProgram() {
        const fs::path program = home.Path() / "bin" / "brindle";
        if (!fs::exists(program)) {
            fs::create_directories(program.parent_path());
            fs::copy_file(BRINDLE_PROGRAM, program);
            std::ofstream(home.Path() / "CMakeCache.txt") << "";
        }
        return program;
    }

    std::string Settings() {
        return FileText(home.Path() / "config" / "Harrowgate" / "Brindle.ini");
    }

    TempDir home;
    std::string xdotool;
    std::optional<Child> windowManager; // goes before the home it writes into
};

// The stored number `name` of the [Setting] section, or nullopt.
std::optional<int> StoredSetting(const std::string& settings, const std::string& name) {
    const size_t at = settings.find("\n" + name + "=dword:");
    if (at == std::string::npos)
        return std::nullopt;
    return static_cast<int>(std::stoul(settings.substr(at + name.size() + 8, 8), nullptr, 16));
}

TEST_F(UserRunTest, OpensFromTheCommandLineSavesAllAndLeavesSettingsAndTrace) {
    TempDir music;
    const WavSpec format{.channels = 2, .sampleRate = 22'050};
    const Bytes first = WriteWav(music.File("first.wav"), format, 3 * 88'200, 1);
    const Bytes second = WriteWav(music.File("second.wav"), format, 88'200 + 4, 2);
    const Bytes firstFile = ReadFileBytes(music.File("first.wav"));
    const Bytes secondFile = ReadFileBytes(music.File("second.wav"));
    const fs::path program = OwnProgram();
    const fs::path programTrace = program.parent_path() / "BrindleTrace.txt";
    const fs::path stateTrace = home.Path() / "state" / "Brindle" / "BrindleTrace.txt";

    Child brindle({program.string(), music.File("first.wav"), music.File("second.wav")},
                  home.Path() / "brindle-output.txt");
    ASSERT_TRUE(brindle.Started());
    const std::string window = WaitForWindow("Brindle");
    ASSERT_FALSE(window.empty()) << "the main window did not appear";

    // Save All: Ctrl+S, the output's name typed into the save dialog, Enter. The dialog opens in
    // the folder of the last file opened, so the name alone puts the output beside the sources.
    ASSERT_NO_FATAL_FAILURE(SaveAllAs(window, "joined.wav"));

    Bytes audio = first;
    audio.insert(audio.end(), second.begin(), second.end());
    const Bytes expected = MakeWav(format, audio);
    const std::string output = music.File("joined.wav");
    EXPECT_TRUE(WaitUntil(
        [&] { return fs::exists(output) && fs::file_size(output) == expected.size(); }, 20s))
        << "no joined file; on the screen:\n"
        << VisibleWindows();
    EXPECT_TRUE(WaitUntil([&] { return !WindowVisible("(Saving Wave File|Joining .*)"); }, 20s))
        << "the join dialog stayed";

    // File > Exit from the keyboard.
    ExitFromTheFileMenu(window);
    EXPECT_EQ(brindle.Wait(20s), 0) << "Brindle did not end normally:\n"
                                    << FileText(home.Path() / "brindle-output.txt");

    ASSERT_TRUE(fs::exists(output));
    EXPECT_EQ(ReadFileBytes(output), expected) << "header and both tracks, in order";
    EXPECT_EQ(ReadFileBytes(music.File("first.wav")), firstFile);
    EXPECT_EQ(ReadFileBytes(music.File("second.wav")), secondFile);

    const std::string settings = Settings();
    EXPECT_NE(settings.find("[Preferences]"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Last%20Directory=" + music.Path().string()), std::string::npos)
        << settings;
    EXPECT_NE(settings.find("[Setting]"), std::string::npos) << settings;

    // The build tree's program keeps its trace beside it, where its developer looks.
    EXPECT_FALSE(fs::exists(stateTrace));
    const fs::path trace = programTrace;
    const std::string traceText = FileText(trace);
    EXPECT_EQ(traceText.rfind("Brindle\r\nVersion 1.1.0\r\n" + std::string(42, '-') + "\r\n", 0),
              0u)
        << trace << ":\n"
        << traceText;
    EXPECT_NE(traceText.find("Last Directory " + music.Path().string()), std::string::npos)
        << traceText;
}

// The window manager's close (the title bar's close button) in the middle of Save All: the join
// is cancelled and the program closes as it does outside a join, settings and trace written,
// without a box. The disk is made slow so that the join is still running.
TEST_F(UserRunTest, ClosingTheWindowDuringSaveAllCancelsTheJoinAndCloses) {
    TempDir music;
    const WavSpec format{.channels = 2, .sampleRate = 44'100};
    WriteWav(music.File("long.wav"), format, 60 * 176'400, 1); // about 2.5 s on the slow disk
    WriteWav(music.File("short.wav"), format, 176'400, 2);
    const Bytes longFile = ReadFileBytes(music.File("long.wav"));
    const fs::path program = OwnProgram();
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    const std::string savedOptions = sanitizerOptions != nullptr ? sanitizerOptions : "";
    setenv("LD_PRELOAD", BRINDLE_SLOW_COPY, 1);
    const std::string preloadOptions = SanitizerOptionsForPreload();
    setenv("ASAN_OPTIONS", preloadOptions.substr(preloadOptions.find('=') + 1).c_str(), 1);
    Child brindle({program.string(), music.File("long.wav"), music.File("short.wav")},
                  home.Path() / "brindle-output.txt");
    unsetenv("LD_PRELOAD");
    if (sanitizerOptions != nullptr)
        setenv("ASAN_OPTIONS", savedOptions.c_str(), 1);
    else
        unsetenv("ASAN_OPTIONS");
    ASSERT_TRUE(brindle.Started());
    const std::string window = WaitForWindow("Brindle");
    ASSERT_FALSE(window.empty()) << "the main window did not appear";

    ASSERT_NO_FATAL_FAILURE(SaveAllAs(window, "joined.wav"));
    ASSERT_FALSE(WaitForWindow("Joining long\\.wav\\.\\.\\.").empty())
        << "no join dialog; on the screen:\n"
        << VisibleWindows();
    // The join takes the output's name once it holds its first two seconds.
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(music.File("joined.wav")); }, 20s));

    ASSERT_TRUE(CloseThroughWindowManager(window));
    EXPECT_EQ(brindle.Wait(20s), 0)
        << "Brindle did not close:\n"
        << VisibleWindows() << FileText(home.Path() / "brindle-output.txt");

    // Cancelled part-way: a valid WAV file of what was copied, the sources untouched.
    const Bytes out = ReadFileBytes(music.File("joined.wav"));
    ASSERT_GE(out.size(), 44u);
    EXPECT_LT(out.size(), longFile.size()) << "the join ran to its end";
    EXPECT_EQ(out, MakeWav(format, Bytes(out.begin() + 44, out.end())));
    EXPECT_EQ(ReadFileBytes(music.File("long.wav")), longFile);
    EXPECT_NE(Settings().find("Last%20Directory=" + music.Path().string()), std::string::npos)
        << Settings();
    const fs::path trace = program.parent_path() / "BrindleTrace.txt";
    EXPECT_NE(FileText(trace).find("Last Directory " + music.Path().string()), std::string::npos)
        << FileText(trace);
}

// Under a window manager that adds a title bar, the main window comes back where it was at every
// start, and the preferences where they were at every opening: the frame's position is stored
// and restored as the frame's, not as the window's inside it.
TEST_F(UserRunTest, WindowsComeBackWhereTheyWere) {
    const fs::path program = OwnProgram();
    std::optional<std::pair<int, int>> mainAt, prefsAt;
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        Child brindle({program.string()}, home.Path() / "brindle-output.txt");
        const std::string window = WaitForWindow("Brindle");
        ASSERT_FALSE(window.empty()) << "the main window did not appear";
        // The stored position is applied once the window shows, and the window manager places
        // the frame after that: wait for where it was, or on the first start for it to settle.
        if (mainAt)
            WaitUntil([&] { return WindowPosition(window) == mainAt; }, 10s);
        const auto at = mainAt ? WindowPosition(window) : SettledPosition(window);
        ASSERT_TRUE(at);
        if (mainAt)
            EXPECT_EQ(*at, *mainAt) << "the main window moved";
        else
            mainAt = at;
        for (int opening = 0; opening < (start == 0 ? 4 : 1); ++opening) {
            KeysTo(window, {"alt+o", "p"});
            const std::string prefs = WaitForWindow("Preferences");
            ASSERT_FALSE(prefs.empty()) << "no preferences; on the screen:\n" << VisibleWindows();
            if (prefsAt)
                WaitUntil([&] { return WindowPosition(prefs) == prefsAt; }, 10s);
            const auto prefsNow = prefsAt ? WindowPosition(prefs) : SettledPosition(prefs);
            ASSERT_TRUE(prefsNow);
            if (prefsAt)
                EXPECT_EQ(*prefsNow, *prefsAt) << "the preferences moved, opening " << opening;
            else
                prefsAt = prefsNow;
            KeysTo(prefs, {"Escape"});
            EXPECT_TRUE(WaitUntil([&] { return !WindowVisible("Preferences"); }, 5s));
        }
        ExitFromTheFileMenu(window);
        EXPECT_EQ(brindle.Wait(20s), 0) << FileText(home.Path() / "brindle-output.txt");
    }
    // What is stored is the frame's corner: above the window by its title bar.
    const auto top = StoredSetting(Settings(), "Top");
    ASSERT_TRUE(top && mainAt) << Settings();
    EXPECT_LT(*top, mainAt->second) << Settings();
}

// At twice the scale on a screen of 1280 x 800 (the size ctest gives this test), the open and save
// dialogs and the help window lie wholly on the screen, frame included, and the help
// closes with Esc and Ctrl+W. A second program started meanwhile opens down and right of the
// first.
TEST_F(UserRunTest, AtTwiceTheScaleEveryWindowFitsOnTheScreen) {
    const Result display = Xdo({"getdisplaygeometry"});
    int screenWidth = 0, screenHeight = 0;
    ASSERT_EQ(std::sscanf(display.Output.c_str(), "%d %d", &screenWidth, &screenHeight), 2);
    TempDir music;
    WriteWav(music.File("take.wav"), {}, 176'400, 1);
    setenv("QT_SCALE_FACTOR", "2", 1);
    const fs::path program = OwnProgram();
    // F1 shows the help pages beside the program.
    fs::copy(fs::path(BRINDLE_PROGRAM).parent_path() / "help", program.parent_path() / "help",
             fs::copy_options::recursive | fs::copy_options::skip_existing);
    Child brindle({program.string(), music.File("take.wav")}, home.Path() / "brindle-output.txt");
    const std::string window = WaitForWindow("Brindle");
    ASSERT_FALSE(window.empty()) << "the main window did not appear";
    // The whole frame, title bar and borders included, on the screen.
    const auto frameOnScreen = [&](const std::string& id) {
        const auto frame = FrameOf(id);
        return frame && frame->x >= 0 && frame->y >= 0 && frame->x + frame->width <= screenWidth &&
               frame->y + frame->height <= screenHeight;
    };
    const auto describe = [&](const std::string& id) {
        const auto frame = FrameOf(id);
        if (!frame)
            return std::string("not framed");
        return "a frame at " + std::to_string(frame->x) + "," + std::to_string(frame->y) + ", " +
               std::to_string(frame->width) + " x " + std::to_string(frame->height) +
               " on a screen of " + std::to_string(screenWidth) + " x " +
               std::to_string(screenHeight);
    };
    struct Case {
        std::vector<std::string> keys;
        std::string title;
        std::string closeKey;
    };
    const Case cases[] = {
        {{"ctrl+o"}, "Open File", "Escape"},
        {{"ctrl+s"}, "Save As.*", "Escape"},
        {{"F1"}, "Brindle Help", "Escape"},
        {{"F1"}, "Brindle Help", "ctrl+w"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + " closed with " + c.closeKey);
        KeysTo(window, c.keys);
        const std::string shown = WaitForWindow(c.title);
        ASSERT_FALSE(shown.empty()) << "on the screen:\n" << VisibleWindows();
        // Brought onto the screen once the window manager has framed it.
        EXPECT_TRUE(WaitUntil([&] { return frameOnScreen(shown); }, 10s)) << describe(shown);
        KeysTo(shown, {c.closeKey});
        EXPECT_TRUE(WaitUntil([&] { return !WindowVisible(c.title); }, 5s)) << "did not close";
    }

    const auto first = WindowPosition(window);
    Child second({program.string()}, home.Path() / "second-output.txt");
    const auto mainWindows = [&] {
        std::vector<std::string> ids;
        std::istringstream lines(Xdo({"search", "--onlyvisible", "--name", "^Brindle$"}).Output);
        for (std::string id; std::getline(lines, id);)
            if (!id.empty())
                ids.push_back(id);
        return ids;
    };
    ASSERT_TRUE(WaitUntil([&] { return mainWindows().size() == 2; }, 20s)) << "no second window";
    // The stored position is applied once the window shows: wait for it to come to rest.
    const std::vector<std::string> ids = mainWindows();
    const std::string other = ids[0] == window ? ids[1] : ids[0];
    const auto secondAt = SettledPosition(other);
    ASSERT_TRUE(first && secondAt);
    EXPECT_GT(secondAt->first, first->first) << "the second window hides the first";
    EXPECT_GT(secondAt->second, first->second) << "the second window hides the first";
    unsetenv("QT_SCALE_FACTOR");
}

TEST_F(UserRunTest, InstalledProgramFindsItsHelpAndHasAValidDesktopEntry) {
    TempDir prefix;
    const Result install =
        RunTool({BRINDLE_CMAKE, "--install", BRINDLE_BUILD_DIR, "--prefix", prefix.Path().string()},
                home.Path(), 60s);
    ASSERT_EQ(install.Status, 0) << install.Output;
    for (const char* file : {"bin/brindle", "bin/brindle-join", "share/brindle/help/html/toc.htm",
                             "share/brindle/help/html/Overview.htm",
                             "share/applications/example.harrowgate.Brindle.desktop",
                             "share/icons/hicolor/scalable/apps/example.harrowgate.Brindle.svg"})
        EXPECT_TRUE(fs::exists(prefix.Path() / file)) << file;

    const fs::path entry = prefix.Path() / "share/applications/example.harrowgate.Brindle.desktop";
    const std::string entryText = FileText(entry);
    for (const char* line :
         {"Name=Brindle\n", "Exec=brindle %F\n", "Icon=example.harrowgate.Brindle\n",
          "Categories=AudioVideo;Audio;\n", "MimeType=audio/x-wav;audio/wav;audio/vnd.wave;\n"})
        EXPECT_NE(entryText.find(line), std::string::npos) << line << entryText;
    if (const auto validate = FindProgram("desktop-file-validate")) {
        const Result checked = RunTool({*validate, entry.string()}, home.Path());
        EXPECT_EQ(checked.Status, 0) << checked.Output;
        EXPECT_EQ(checked.Output, "");
    } else {
        ADD_FAILURE()
            << "desktop-file-validate is not installed (scripts/deps.sh --tests installs it)";
    }

    // No help folder beside the installed program: F1 can only find share/brindle/help.
    ASSERT_FALSE(fs::exists(prefix.Path() / "bin" / "help"));
    const std::string program = (prefix.Path() / "bin" / "brindle").string();
    Child brindle({program}, home.Path() / "brindle-output.txt");
    ASSERT_TRUE(brindle.Started());
    const std::string window = WaitForWindow("Brindle");
    ASSERT_FALSE(window.empty()) << "the installed program's window did not appear";
    KeysTo(window, {"F1"});
    EXPECT_FALSE(WaitForWindow("Brindle Help").empty()) << "F1 showed no help; on the screen:\n"
                                                        << VisibleWindows();
    ExitFromTheFileMenu(window);
    EXPECT_EQ(brindle.Wait(20s), 0) << FileText(home.Path() / "brindle-output.txt");
    // An installed program writes nothing beside itself, whoever runs it (the tests run as
    // root too): its trace is the user's.
    EXPECT_FALSE(fs::exists(prefix.Path() / "bin" / "BrindleTrace.txt"));
    EXPECT_TRUE(fs::exists(home.Path() / "state" / "Brindle" / "BrindleTrace.txt"));
}

} // namespace
