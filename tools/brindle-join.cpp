// brindle-join: joins WAV files into one from the command line, with the checks, gap and delete
// rules of the program's Save All.

#include "join/JoinEngine.h"
#include "join/OpenWave.h"
#include "join/SaveRules.h"
#include "join/TrackList.h"
#include "join/TrackOrder.h"
#include "settings/Preferences.h"
#include "support/CommandLine.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

const char* const Program = "brindle-join";

// Lists every form the parser takes: the bash completion reads its option lines.
const char* const UsageText =
    "Usage: brindle-join [OPTION]... -o OUTPUT [--] INPUT...\n"
    "Joins 16-bit PCM WAV files of one format into OUTPUT, in the order given or sorted\n"
    "as --sort says.\n"
    "\n"
    "  -o, --output=OUTPUT    the joined WAV file (an existing file is replaced)\n"
    "  --gap=SECONDS          seconds of silence before every input after the first,\n"
    "                         a whole number from 0 to 10 (default 0)\n"
    "  --delete-sources       delete each input once it has been joined\n"
    "  --all-formats          join every uncompressed WAV format (8- to 32-bit PCM, float,\n"
    "                         RF64), not only 16-bit PCM\n"
    "  --markers              mark each input in OUTPUT with a cue point and a labelled\n"
    "                         region, which audio editors show as its track\n"
    "  --cue-sheet=FILE       also write a CUE sheet of the inputs to FILE, for CD\n"
    "                         burning and players; it names OUTPUT without its folder\n"
    "  --sort=ORDER           join the inputs sorted: ORDER is name (by file name,\n"
    "                         numbers in order: take2 before take10) or time (the bext\n"
    "                         origination date and time, else the modification time)\n"
    "  -q, --quiet            show no progress bar\n"
    "  -h, --help             show this text and exit\n"
    "  -V, --version          show the version and exit\n"
    "  --                     end the options: every argument after it is an input,\n"
    "                         even one that begins with '-'\n"
    "\n"
    "A value may also follow its option as the next argument: --gap 2, -o OUTPUT.\n"
    "\n"
    "Exit status: 0 when the file was joined, 1 on an error (a cancelled join too),\n"
    "2 on a usage error.\n"
    "Ctrl+C, SIGTERM and SIGHUP cancel the join; the output then holds what was copied so far\n"
    "and its header says so, and inputs not yet joined are kept. A second Ctrl+C changes\n"
    "nothing.\n";

struct Options {
    int32_t Gap = 0;
    bool DeleteSources = false;
    bool AllFormats = false;
    bool Markers = false;
    std::string CueSheet;
    std::optional<TrackOrder> Sort;
    bool Quiet = false;
    bool Help = false;
    bool Version = false;
    std::string Output;
    std::vector<std::string> Inputs;
};

struct BadUsage {
    std::string Message;
};

int32_t ParseGap(std::string_view text) {
    int32_t gap = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), gap);
    if (error != std::errc() || end != text.data() + text.size() || !ValidGapLength(gap))
        throw BadUsage{"the gap must be a whole number of seconds from 0 to 10, not '" +
                       std::string(text) + "'"};
    return gap;
}

TrackOrder ParseSort(std::string_view text) {
    if (text == "name")
        return TrackOrder::Name;
    if (text == "time")
        return TrackOrder::RecordingTime;
    throw BadUsage{"the sort order must be name or time, not '" + std::string(text) + "'"};
}

// Options and inputs may come in any order; --help and --version end the parsing at once.
Options ParseArguments(int argc, char** argv) {
    Options options;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The value of a long option: after "=" in the same argument, or the next argument.
        const auto value = [&](std::string_view option) -> std::string_view {
            if (arg.size() > option.size())
                return arg.substr(option.size() + 1);
            if (i + 1 >= argc)
                throw BadUsage{"option " + std::string(option) + " needs a value"};
            return argv[++i];
        };
        const auto is = [&](std::string_view option) {
            return arg == option || (arg.starts_with(option) && arg[option.size()] == '=');
        };
        if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
            options.Inputs.emplace_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            options.Help = true;
            return options;
        } else if (arg == "--version" || arg == "-V") {
            options.Version = true;
            return options;
        } else if (is("--gap")) {
            options.Gap = ParseGap(value("--gap"));
        } else if (arg == "--delete-sources") {
            options.DeleteSources = true;
        } else if (arg == "--all-formats") {
            options.AllFormats = true;
        } else if (arg == "--markers") {
            options.Markers = true;
        } else if (is("--cue-sheet")) {
            const std::string_view name = value("--cue-sheet");
            if (name.empty())
                throw BadUsage{"option --cue-sheet needs a file name"};
            options.CueSheet = name;
        } else if (is("--sort")) {
            options.Sort = ParseSort(value("--sort"));
        } else if (arg == "--quiet" || arg == "-q") {
            options.Quiet = true;
        } else if (arg == "-o" || is("--output")) {
            if (!options.Output.empty())
                throw BadUsage{"only one output file can be given"};
            const std::string_view option = arg == "-o" ? "-o" : "--output";
            const std::string_view name = value(option);
            if (name.empty())
                throw BadUsage{"option " + std::string(option) + " needs a file name"};
            options.Output = name;
        } else {
            throw BadUsage{"unknown option '" + std::string(arg) + "'"};
        }
    }
    if (options.Output.empty())
        throw BadUsage{"no output file given (-o OUTPUT)"};
    if (options.Inputs.empty())
        throw BadUsage{"no input files given"};
    return options;
}

// A one-line bar per source on a terminal; nothing otherwise.
class TerminalProgress : public IJoinProgress {
public:
    explicit TerminalProgress(bool show) : Show(show) {}

    void SetCaption(const std::string& caption) override {
        EndLine();
        Caption = caption;
    }
    void SetRange(int32_t maximum) override {
        Maximum = maximum;
        Draw(0);
    }
    void SetPosition(int32_t position) override { Draw(position); }

    // Ends the current bar's line, so that what follows starts on a line of its own.
    void EndLine() {
        if (LineOpen)
            std::fputs("\n", stdout);
        std::fflush(stdout);
        LineOpen = false;
    }

private:
    void Draw(int32_t position) {
        if (!Show)
            return;
        constexpr int Width = 30;
        const int64_t percent = Maximum > 0 ? int64_t{position} * 100 / Maximum : 100;
        // Redrawn only when the figure changes: a long source makes thousands of steps.
        if (LineOpen && percent == DrawnPercent)
            return;
        DrawnPercent = percent;
        const int filled = static_cast<int>(std::min<int64_t>(percent, 100) * Width / 100);
        std::printf("\r%s [%s%s] %3d%%", Caption.c_str(), std::string(filled, '#').c_str(),
                    std::string(Width - filled, '-').c_str(),
                    static_cast<int>(std::min<int64_t>(percent, 100)));
        std::fflush(stdout);
        LineOpen = true;
    }

    bool Show;
    std::string Caption;
    int32_t Maximum = 0;
    int64_t DrawnPercent = -1;
    bool LineOpen = false;
};

// Ctrl+C, SIGTERM (kill, shutdown) and SIGHUP (the terminal went away) all ask the join to
// stop, wherever it is. They are held back from every thread and taken by one of their own,
// which sets the stop token: a second signal finds it set, so it cannot cut short the ending
// that makes the output's header match its audio.
class InterruptWatch {
public:
    explicit InterruptWatch(std::stop_source stop) {
        sigemptyset(&Signals);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, EndSignal})
            sigaddset(&Signals, signal);
        pthread_sigmask(SIG_BLOCK, &Signals, nullptr);
        Watcher = std::thread([this, stop = std::move(stop)]() mutable {
            for (;;) {
                int signal = 0;
                if (sigwait(&Signals, &signal) != 0)
                    continue;
                if (signal != EndSignal)
                    stop.request_stop();
                else if (Ending)
                    return;
            }
        });
    }
    ~InterruptWatch() {
        Ending = true;
        pthread_kill(Watcher.native_handle(), EndSignal);
        Watcher.join();
    }
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

private:
    static constexpr int EndSignal = SIGUSR1;
    sigset_t Signals{};
    std::atomic<bool> Ending = false;
    std::thread Watcher;
};

// A message that names no file gets the file it is about in front, and the system's reason
// behind, as the program's error box shows them: "NAME: MESSAGE (REASON)"; a hint follows on a
// line of its own.
void PrintError(const Exception& e) {
    std::string line = "brindle-join: ";
    if (!e.FileName().empty())
        line += PrintableText(e.FileName()) + ": ";
    line += PrintableText(e.Message());
    if (!e.Reason().empty())
        line += " (" + PrintableText(e.Reason()) + ")";
    line += "\n";
    if (!e.Hint().empty())
        line += PrintableText(e.Hint()) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void PrintLine(const std::string& text) {
    const std::string line = PrintableText(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void PrintKept(const SaveReport& report) {
    for (const std::string& line : ReportLines(report))
        PrintLine(line);
}

int Join(const Options& options) {
    SaveJob job;
    job.OutputName = options.Output;
    job.GapLength = options.Gap;
    job.DeleteFiles = options.DeleteSources;
    job.AllFormats = options.AllFormats;
    job.TrackMarkers = options.Markers;
    job.CueSheetName = options.CueSheet;

    TrackList tracks(TrackList::CapacityFor(job.AllFormats));
    std::vector<std::string> inputs = options.Inputs;
    if (options.Sort) {
        inputs.clear();
        for (const int index : SortedOrder(options.Inputs, *options.Sort))
            inputs.push_back(options.Inputs[static_cast<std::size_t>(index)]);
    }
    // A signal from here on cancels, also while the inputs are opened and checked.
    std::stop_source stop;
    const InterruptWatch interrupts(stop);
    for (const std::string& input : inputs) {
        if (stop.stop_requested())
            throw JoinCancelled("Copying Cancelled");
        if (AddWaveFile(input, tracks, job.AllFormats).Recovered)
            PrintLine(RecoveredMessage(input));
    }

    TerminalProgress progress(!options.Quiet && isatty(STDOUT_FILENO));
    JoinEngine engine(progress);
    engine.SetStopToken(stop.get_token());
    SaveReport report;
    try {
        SaveTracks(engine, tracks, job, &report);
    } catch (...) {
        progress.EndLine();
        PrintKept(report);
        throw;
    }
    progress.EndLine();
    PrintKept(report);
    return report.HasFailures() ? ExitFailure : ExitOk;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = ParseArguments(argc, argv);
    } catch (const BadUsage& usage) {
        std::fputs(UsageErrorText(Program, usage.Message).c_str(), stderr);
        return ExitUsage;
    }
    if (options.Help || options.Version) {
        std::fputs(options.Help ? UsageText : VersionLine(Program).c_str(), stdout);
        return ExitOk;
    }
    try {
        return Join(options);
    } catch (WaveRefusalError& e) {
        if (e.AllFormatsWouldAccept)
            e.SetHint("Use --all-formats to join such a file.");
        PrintError(e);
        return ExitFailure;
    } catch (const Exception& e) {
        PrintError(e);
        return ExitFailure;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brindle-join: %s\n", e.what());
        return ExitFailure;
    }
}
