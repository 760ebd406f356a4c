// brindle-join: joins WAV files into one from the command line, with the checks, gap and delete
// rules of the program's Save All.

#include "TerminalProgress.h"
#include "join/JoinEngine.h"
#include "join/OpenWave.h"
#include "join/SaveRules.h"
#include "join/TrackList.h"
#include "join/TrackOrder.h"
#include "platform/InterruptWatch.h"
#include "platform/Translation.h"
#include "settings/Preferences.h"
#include "support/CommandLine.h"
#include "support/HelpMap.h"
#include "support/Tracer.h"

#include <unistd.h>

#include <charconv>
#include <clocale>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The statuses the usage text promises: 0 joined, 1 for any failure including a cancelled join, 2
// for a bad command line.
constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

// Prefix of every error and usage message this program prints.
const char* const Program = "brindle-join";

// The texts the user reads, in one place: the usage lists every form the parser takes (the
// bash completion reads its option lines), each line within 79 columns.
namespace Text {
const char* const Usage = TranslatableText(
    "Usage: brindle-join [OPTION]... -o OUTPUT [--] INPUT...\n"
    "Joins 16-bit PCM WAV files of one format into OUTPUT, in the order given or\n"
    "sorted as --sort says. OUTPUT - is standard output.\n"
    "\n"
    "  -o, --output=OUTPUT    the joined WAV file (an existing file is replaced);\n"
    "                         - writes it to standard output, as to a pipe\n"
    "  --gap=SECONDS          seconds of silence before every input after the first,\n"
    "                         a whole number from 0 to 10 (default 0)\n"
    "  --delete-sources       delete each input once it has been joined\n"
    "  --all-formats          join every uncompressed WAV format (8- to 32-bit PCM,\n"
    "                         float, RF64), not only 16-bit PCM\n"
    "  --markers              mark each input in OUTPUT with a cue point and a\n"
    "                         labelled region, which audio editors show as its track\n"
    "  --cue-sheet=FILE       also write a CUE sheet of the inputs to FILE, for CD\n"
    "                         burning and players; it names OUTPUT without its\n"
    "                         folder\n"
    "  --sort=ORDER           join the inputs sorted: ORDER is name (by file name,\n"
    "                         numbers in order: take2 before take10) or time (the\n"
    "                         bext origination date and time, else the modification\n"
    "                         time)\n"
    "  -q, --quiet            show no progress on standard error\n"
    "  -h, --help             show this text and exit\n"
    "  -V, --version          show the version and exit\n"
    "  --                     end the options: every argument after it is an input,\n"
    "                         even one that begins with '-'\n"
    "\n"
    "Short options may be grouped and take their value attached (-qo OUTPUT,\n"
    "-oOUTPUT); a long option may be shortened while it stays unambiguous (--out);\n"
    "its value may also be the next argument (--gap 2).\n"
    "\n"
    "Exit status: 0 when the file was joined, 1 on an error (a cancelled join\n"
    "too), 2 on a usage error.\n"
    "Ctrl+C, SIGTERM and SIGHUP cancel the join; the output then holds what was\n"
    "copied so far and its header says so (not when it goes to a pipe), and inputs\n"
    "not yet joined are kept. A second Ctrl+C changes nothing.\n");

// The offending text is quoted back as the user typed it.
std::string BadGap(std::string_view text) {
    return FillIn(Translated("the gap must be a whole number of seconds from 0 to 10, not '%1'"),
                  {text});
}
std::string BadSort(std::string_view text) {
    return FillIn(Translated("the sort order must be name or time, not '%1'"), {text});
}
std::string NeedsFileName(std::string_view option) {
    return FillIn(Translated("option %1 needs a file name"), {option});
}
const char* const TwoOutputs = TranslatableText("only one output file can be given");
const char* const NoOutput = TranslatableText("no output file given (-o OUTPUT)");
const char* const NoInputs = TranslatableText("no input files given");
const char* const DeleteToStandardOutput = TranslatableText(
    "--delete-sources cannot be used with -o -: the inputs would be gone before their audio "
    "is safe");
const char* const CueSheetOfStandardOutput =
    TranslatableText("--cue-sheet cannot be used with -o -: the sheet would name no file");
const char* const AllFormatsHint =
    TranslatableText("It is %1. Use --all-formats to join such a file.");
const char* const AllFormatsTracksHint =
    TranslatableText("Use --all-formats to join up to %1 tracks.");
} // namespace Text

// The output name "-": standard output. The checks and messages name it by this path, which
// leads to whatever standard output is (a file it is, a pipe).
const char* const StandardOutputName = "/dev/stdout";

// Filled by ParseArguments and read by Join. The defaults are those of a bare command line: no
// gap, sources kept, plain formats only, no markers, no CUE sheet, command-line order.
struct Options {
    int32_t Gap = 0;
    bool DeleteSources = false;
    FormatPolicy Formats = FormatPolicy::Plain();
    bool Markers = false;
    std::string CueSheet;
    // Empty keeps the inputs in the order given.
    std::optional<TrackOrder> Sort;
    bool Quiet = false;
    bool Help = false;
    bool Version = false;
    // "-" means standard output; empty means no -o was seen, which ParseArguments refuses.
    std::string Output;
    std::vector<std::string> Inputs;
};

int32_t ParseGap(std::string_view text) {
    int32_t gap = -1;
    // from_chars must take the whole text and ValidGapLength must accept the number, so "2s", " 2"
    // and an empty value are refused; an out-of-range number sets error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), gap);
    if (error != std::errc() || end != text.data() + text.size() || !ValidGapLength(gap))
        throw UsageError{Text::BadGap(text)};
    return gap;
}

// Only the exact words are taken; "time" maps to RecordingTime.
TrackOrder ParseSort(std::string_view text) {
    if (text == "name")
        return TrackOrder::Name;
    if (text == "time")
        return TrackOrder::RecordingTime;
    throw UsageError{Text::BadSort(text)};
}

// Each value is the index of its entry in OptionSpecs, which the parser reports as option.Spec; an
// option must be added at the same place in both.
enum OptionId : std::size_t {
    OutputOption,
    GapOption,
    DeleteOption,
    AllFormatsOption,
    MarkersOption,
    CueSheetOption,
    SortOption,
    QuietOption,
    HelpOption,
    VersionOption,
};

// In OptionId order.
constexpr OptionSpec OptionSpecs[] = {
    {"output", 'o', true},
    {"gap", 0, true},
    {"delete-sources"},
    {"all-formats"},
    {"markers"},
    {"cue-sheet", 0, true},
    {"sort", 0, true},
    {"quiet", 'q'},
    {"help", 'h', false, true},
    {"version", 'V', false, true},
};

// Options and inputs may come in any order; --help and --version end the parsing at once.
Options ParseArguments(int argc, char** argv) {
    Options options;
    const ParsedCommandLine parsed = ParseCommandLine(argc, argv, OptionSpecs);
    // Options are handled in command-line order. A repeated option replaces the earlier value,
    // except -o, which may appear only once.
    for (const ParsedOption& option : parsed.Options) {
        const std::string& value = option.Value;
        switch (static_cast<OptionId>(option.Spec)) {
        // Returns before the remaining options and the checks after the loop, so --help works even
        // with no -o or no inputs given.
        case HelpOption:
            options.Help = true;
            return options;
        case VersionOption:
            options.Version = true;
            return options;
        case GapOption:
            options.Gap = ParseGap(value);
            break;
        case DeleteOption:
            options.DeleteSources = true;
            break;
        case AllFormatsOption:
            options.Formats = FormatPolicy::EveryFormat();
            break;
        case MarkersOption:
            options.Markers = true;
            break;
        case CueSheetOption:
            // An empty value, as in --cue-sheet=, is refused here.
            if (value.empty())
                throw UsageError{Text::NeedsFileName("--cue-sheet")};
            options.CueSheet = value;
            break;
        case SortOption:
            options.Sort = ParseSort(value);
            break;
        case QuietOption:
            options.Quiet = true;
            break;
        case OutputOption:
            if (!options.Output.empty())
                throw UsageError{Translated(Text::TwoOutputs)};
            if (value.empty())
                throw UsageError{Text::NeedsFileName("--output")};
            options.Output = value;
            break;
        }
    }
    // Every argument that is not an option is an input, in command-line order.
    options.Inputs = parsed.Operands;
    if (options.Output.empty())
        throw UsageError{Translated(Text::NoOutput)};
    if (options.Inputs.empty())
        throw UsageError{Translated(Text::NoInputs)};
    // These checks need the whole command line, so they run after the loop: -o - may come before
    // or after --delete-sources.
    if (options.Output == "-" && options.DeleteSources)
        throw UsageError{Translated(Text::DeleteToStandardOutput)};
    if (options.Output == "-" && !options.CueSheet.empty())
        throw UsageError{Translated(Text::CueSheetOfStandardOutput)};
    return options;
}

// ErrorText builds the whole message with the program name; it goes to standard error as it is.
void PrintError(const Exception& e) {
    const std::string text = ErrorText(Program, e);
    std::fwrite(text.data(), 1, text.size(), stderr);
}

// Each line passes through PrintableText and gets its own newline.
void PrintLine(const std::string& text) {
    const std::string line = PrintableText(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// Called after a finished join and after a failed one, so the report's lines appear either way.
void PrintKept(const SaveReport& report) {
    for (const std::string& line : ReportLines(report))
        PrintLine(line);
}

// Builds the save job, opens and checks every input into a TrackList, then runs SaveTracks with a
// progress line. The return value is the exit status; errors leave as exceptions for main.
int Join(const Options& options) {
    SaveJob job;
    job.ToStandardOutput = options.Output == "-";
    job.OutputName = job.ToStandardOutput ? StandardOutputName : options.Output;
    job.GapLength = options.Gap;
    job.DeleteFiles = options.DeleteSources;
    job.Formats = options.Formats;
    job.TrackMarkers = options.Markers;
    job.CueSheetName = options.CueSheet;

    // The list's capacity comes from the format policy, so --all-formats also changes how many
    // inputs fit.
    TrackList tracks(job.Formats.MaxTracks());
    std::vector<std::string> inputs = options.Inputs;
    // SortedOrder gives indexes into the given inputs, mapped back to their names here.
    if (options.Sort) {
        inputs.clear();
        for (const int index : SortedOrder(options.Inputs, *options.Sort))
            inputs.push_back(options.Inputs[static_cast<std::size_t>(index)]);
    }
    // A signal from here on cancels, also while the inputs are opened and checked.
    std::stop_source stop;
    const InterruptWatch interrupts(stop);
    for (const std::string& input : inputs) {
        // Checked before each input, so a signal while many files are opened stops before the next
        // one, before anything is saved.
        if (stop.stop_requested())
            throw JoinCancelled("Copying Cancelled");
        // An input whose result is marked Recovered gets a printed note, and the loop goes on.
        if (AddWaveFile(input, tracks, job.Formats).Recovered)
            PrintLine(RecoveredMessage(input));
    }

    // Standard output may carry the joined file: the progress goes to standard error.
    std::vector<uint64_t> trackBytes;
    // Track sizes in the list's order, which is the join order, for the progress to total.
    for (int i = 0; i < tracks.Count(); ++i)
        trackBytes.push_back(static_cast<uint64_t>(tracks.At(i).Size));
    const uint64_t bytesPerSec = tracks.Format().BytesPerSec;
    // The gap is seconds times the format's bytes per second, and each engine step stands for two
    // seconds of audio: at 176,400 bytes per second a 2-second gap is 352,800 bytes, and so is a
    // step. The line is drawn only without --quiet and when standard error is a terminal.
    TerminalProgress progress(!options.Quiet && isatty(STDERR_FILENO), std::move(trackBytes),
                              static_cast<uint64_t>(job.GapLength) * bytesPerSec, 2 * bytesPerSec);
    JoinEngine engine(progress);
    engine.SetStopToken(stop.get_token());
    SaveReport report;
    try {
        SaveTracks(engine, tracks, job, &report);
    } catch (...) {
        // The progress line is closed first, without showing completion, so the report and main's
        // error message start on lines of their own; the exception then goes on to main.
        progress.EndLine(false);
        PrintKept(report);
        throw;
    }
    // Completion redraws the line at 100 % before the report is printed.
    progress.EndLine(true);
    PrintKept(report);
    // Failures recorded in the report, with no exception thrown, still give exit status 1.
    return report.HasFailures() ? ExitFailure : ExitOk;
}

} // namespace

int main(int argc, char** argv) {
    // The locale comes from the environment before the message catalogue is loaded from the locale
    // folder beside the program.
    std::setlocale(LC_ALL, "");
    UseMessageCatalogue(LocateDataFolder(ProgramFolder(), "locale"));
    Options options;
    try {
        options = ParseArguments(argc, argv);
    } catch (const UsageError& usage) {
        std::fputs(UsageErrorText(Program, usage.Message).c_str(), stderr);
        return ExitUsage;
    }
    if (options.Help || options.Version) {
        const std::string text = options.Help ? Translated(Text::Usage) : VersionLine(Program);
        // A failed write to standard output gives exit status 2 here, not 1.
        return PrintToStandardOutput(Program, text) ? ExitOk : ExitUsage;
    }
    try {
        return Join(options);
    } catch (WaveRefusalError& e) {
        if (e.AllFormatsWouldAccept)
            e.SetHint(FillIn(Translated(Text::AllFormatsHint), {FileKindText(e.Format)}));
        PrintError(e);
        return ExitFailure;
    } catch (TrackListFullError& e) {
        // The hint names EveryFormat's track limit, and only when that limit would make room.
        if (e.MoreWithAllFormats)
            e.SetHint(FillIn(Translated(Text::AllFormatsTracksHint),
                             {std::to_string(FormatPolicy::EveryFormat().MaxTracks())}));
        PrintError(e);
        return ExitFailure;
    } catch (const Exception& e) {
        PrintError(e);
        return ExitFailure;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "brindle-join: %s\n",
                     Translated("There is not enough memory to do this."));
        return ExitFailure;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "brindle-join: %s\n", e.what());
        return ExitFailure;
    }
}
