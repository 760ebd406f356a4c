// brindle-split: takes a WAV recording apart at its markers, a CUE sheet or set times, each
// piece exact to the sample and carrying the recording's format, bext, iXML and markers.

#include "join/CueSheet.h"
#include "join/JoinEngine.h"
#include "platform/InterruptWatch.h"
#include "platform/PosixFile.h"
#include "split/SplitPlan.h"
#include "split/SplitWriter.h"
#include "support/CommandLine.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

const char* const Program = "brindle-split";

// Lists every form the parser takes: the bash completion reads its option lines.
const char* const UsageText =
    "Usage: brindle-split [OPTION]... [--] FILE\n"
    "Splits the WAV file FILE into pieces: at its own markers (each cue point starts a\n"
    "piece, a labelled region ends it), at a CUE sheet's tracks, or at set times.\n"
    "Each piece holds exactly the file's audio between its splits.\n"
    "\n"
    "  --cue=SHEET            split at the INDEX 01 of each track of the CUE sheet SHEET\n"
    "                         (an INDEX 00 pregap goes with the piece before)\n"
    "  --every=DURATION       split every DURATION: 90s, 30:00 or 1:00:00\n"
    "  --at=TIME[,TIME...]    split at each TIME: h:mm:ss.fff, or =N for sample frame N\n"
    "  --cd                   move every split to the nearest CD frame (588 samples); the\n"
    "                         file must be 44,100 Hz 16-bit stereo\n"
    "  -d, --output-folder=DIR  write the pieces into DIR (default: the file's folder)\n"
    "  --name=TEMPLATE        name the pieces by TEMPLATE: %n the number, %t the title,\n"
    "                         %f the file's name without .wav, %% a percent sign\n"
    "                         (default: %n - %t.wav when every piece has a title,\n"
    "                         else %f-%n.wav)\n"
    "  --list                 list the pieces (number, start, end, length, name) and\n"
    "                         write nothing\n"
    "  --force                replace files that have a piece's name\n"
    "  -q, --quiet            print nothing but errors\n"
    "  -h, --help             show this text and exit\n"
    "  -V, --version          show the version and exit\n"
    "  --                     end the options: the argument after it is FILE, even\n"
    "                         one that begins with '-'\n"
    "\n"
    "A value may also follow its option as the next argument: --every 30:00, -d DIR.\n"
    "\n"
    "Exit status: 0 when every piece was written (or listed), 1 on an error (a cancelled\n"
    "split too), 2 on a usage error.\n"
    "Each piece is written under a hidden name and renamed once whole. Ctrl+C, SIGTERM and\n"
    "SIGHUP stop the split: the pieces written stay, the one being written goes.\n";

enum class SplitAt { Markers, CueSheet, Every, Times };

struct Options {
    SplitAt At = SplitAt::Markers;
    std::string CueSheet;
    std::string Every;
    std::vector<std::string> Times;
    bool Cd = false;
    std::optional<std::string> Folder;
    std::optional<std::string> NameTemplate;
    bool List = false;
    bool Force = false;
    bool Quiet = false;
    bool Help = false;
    bool Version = false;
    std::string Input;
};

struct BadUsage {
    std::string Message;
};

void SetSplitAt(Options& options, SplitAt at) {
    if (options.At != SplitAt::Markers && options.At != at)
        throw BadUsage{"only one of --cue, --every and --at can be given"};
    options.At = at;
}

std::vector<std::string> CommaList(std::string_view text) {
    std::vector<std::string> items;
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        items.emplace_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos)
            return items;
        start = comma + 1;
    }
}

// Options and the file may come in any order; --help and --version end the parsing at once.
Options ParseArguments(int argc, char** argv) {
    Options options;
    bool optionsEnded = false;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The value of a long option: after "=" in the same argument, or the next argument.
        const auto value = [&](std::string_view option) -> std::string {
            std::string_view text;
            if (arg.size() > option.size())
                text = arg.substr(option.size() + 1);
            else if (i + 1 < argc)
                text = argv[++i];
            else
                throw BadUsage{"option " + std::string(option) + " needs a value"};
            if (text.empty())
                throw BadUsage{"option " + std::string(option) + " needs a value"};
            return std::string(text);
        };
        const auto is = [&](std::string_view option) {
            return arg == option || (arg.starts_with(option) && arg[option.size()] == '=');
        };
        if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
            inputs.emplace_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            options.Help = true;
            return options;
        } else if (arg == "--version" || arg == "-V") {
            options.Version = true;
            return options;
        } else if (is("--cue")) {
            SetSplitAt(options, SplitAt::CueSheet);
            options.CueSheet = value("--cue");
        } else if (is("--every")) {
            SetSplitAt(options, SplitAt::Every);
            options.Every = value("--every");
        } else if (is("--at")) {
            SetSplitAt(options, SplitAt::Times);
            for (const std::string& time : CommaList(value("--at")))
                options.Times.push_back(time);
        } else if (arg == "--cd") {
            options.Cd = true;
        } else if (arg == "-d" || is("--output-folder")) {
            options.Folder = value(arg == "-d" ? "-d" : "--output-folder");
        } else if (is("--name")) {
            options.NameTemplate = value("--name");
        } else if (arg == "--list") {
            options.List = true;
        } else if (arg == "--force") {
            options.Force = true;
        } else if (arg == "--quiet" || arg == "-q") {
            options.Quiet = true;
        } else {
            throw BadUsage{"unknown option '" + std::string(arg) + "'"};
        }
    }
    if (inputs.empty())
        throw BadUsage{"no file to split given"};
    if (inputs.size() > 1)
        throw BadUsage{"only one file can be split at a time, not '" + inputs[1] + "' too"};
    options.Input = inputs.front();
    if (options.NameTemplate) {
        try {
            PieceName(*options.NameTemplate, 1, 1, "title", options.Input);
        } catch (const Exception& e) {
            throw BadUsage{e.Message()};
        }
    }
    return options;
}

uint64_t TimeOption(const std::string& option, const std::string& text, uint32_t sampleRate) {
    const std::optional<uint64_t> frames = ParseSplitTime(text, sampleRate);
    if (!frames)
        throw BadUsage{"option " + option + " takes times such as 90s, 30:00, 1:02:03.250 or " +
                       "=44100, not '" + text + "'"};
    return *frames;
}

// Caption and steps are not drawn: a line per piece tells the progress.
class QuietProgress : public IJoinProgress {
public:
    void SetCaption(const std::string&) override {}
    void SetRange(int32_t) override {}
    void SetPosition(int32_t) override {}
};

void PrintLine(FILE* stream, const std::string& text) {
    const std::string line = PrintableText(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

std::vector<SplitPiece> PlanPieces(const Options& options, const SplitSource& source) {
    const uint32_t rate = source.Format().SampleRate;
    const uint64_t frames = source.Frames();
    switch (options.At) {
    case SplitAt::CueSheet: {
        const CueSheetSplit split =
            PiecesAtCueSheet(ReadCueSheetFile(options.CueSheet), UserFileName(options.CueSheet),
                             source.FileName(), rate, frames, source.Markers());
        if (split.MarkerStarts > 0 && !options.Quiet)
            PrintLine(stderr, std::string(Program) + ": " + std::to_string(split.MarkerStarts) +
                                  " of the splits are taken at the file's own markers, which "
                                  "agree with the CUE sheet to within a CD frame.");
        return split.Pieces;
    }
    case SplitAt::Every: {
        const uint64_t length = TimeOption("--every", options.Every, rate);
        if (length == 0)
            throw BadUsage{"option --every needs a length above 0"};
        return PiecesEvery(length, frames);
    }
    case SplitAt::Times: {
        std::vector<uint64_t> points;
        for (const std::string& time : options.Times)
            points.push_back(TimeOption("--at", time, rate));
        return PiecesAtFrames(points, frames, rate);
    }
    case SplitAt::Markers:
        break;
    }
    try {
        return PiecesAtMarkers(source.Markers(), frames, source.FileName());
    } catch (WaveError& e) {
        if (source.Markers().Cues.empty())
            e.SetHint("Use --cue, --every or --at to split it.");
        throw;
    }
}

void ListPieces(const std::vector<SplitPiece>& pieces, uint32_t sampleRate) {
    for (size_t i = 0; i < pieces.size(); ++i) {
        const SplitPiece& piece = pieces[i];
        PrintLine(stdout, std::to_string(i + 1) + "  " +
                              SplitTimeText(piece.FirstFrame, sampleRate) + "  " +
                              SplitTimeText(piece.EndFrame, sampleRate) + "  " +
                              SplitTimeText(piece.Frames(), sampleRate) + "  " + piece.FileName);
    }
}

int Split(const Options& options) {
    std::stop_source stop;
    const InterruptWatch interrupts(stop);

    SplitSource source(options.Input);
    std::vector<SplitPiece> pieces = PlanPieces(options, source);
    if (options.Cd) {
        CheckCdAudio(source.Format(), source.FileName());
        SnapToCdFrames(pieces, source.Frames());
    }
    const std::string folder = options.Folder
                                   ? *options.Folder
                                   : std::filesystem::path(options.Input).parent_path().string();
    NamePieces(pieces, options.NameTemplate.value_or(DefaultNameTemplate(pieces)), folder,
               source.FileName());
    if (options.List) {
        ListPieces(pieces, source.Format().SampleRate);
        return ExitOk;
    }
    try {
        CheckPiecePlaces(pieces, source.FileName(), options.Force);
    } catch (PieceExistsError& e) {
        e.SetHint("Use --force to replace it.");
        throw;
    }
    CheckPiecesFit(source, pieces);

    QuietProgress progress;
    JoinEngine engine(progress);
    engine.SetStopToken(stop.get_token());
    std::vector<std::string> written;
    try {
        WritePieces(engine, source, pieces, [&](const SplitPiece& piece) {
            written.push_back(piece.FileName);
            if (!options.Quiet)
                PrintLine(stdout, piece.FileName);
        });
    } catch (...) {
        std::string done;
        for (const std::string& name : written)
            done += (done.empty() ? "" : ", ") + name;
        PrintLine(stderr, std::string(Program) + ": " +
                              (written.empty() ? std::string("no piece was written.")
                                               : std::to_string(written.size()) + " of " +
                                                     std::to_string(pieces.size()) +
                                                     " pieces were written: " + done));
        throw;
    }
    return ExitOk;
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
        return Split(options);
    } catch (const BadUsage& usage) {
        std::fputs(UsageErrorText(Program, usage.Message).c_str(), stderr);
        return ExitUsage;
    } catch (const Exception& e) {
        const std::string text = ErrorText(Program, e);
        std::fwrite(text.data(), 1, text.size(), stderr);
        return ExitFailure;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", Program, e.what());
        return ExitFailure;
    }
}
