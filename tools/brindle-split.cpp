// brindle-split: takes a WAV recording apart at its markers, a CUE sheet or set times, each
// piece exact to the sample and carrying the recording's format, bext, iXML and markers.

#include "join/CueSheet.h"
#include "join/JoinEngine.h"
#include "platform/InterruptWatch.h"
#include "platform/PosixFile.h"
#include "platform/Translation.h"
#include "split/SplitPlan.h"
#include "split/SplitWriter.h"
#include "support/CommandLine.h"
#include "support/HelpMap.h"
#include "support/Tracer.h"

#include <clocale>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The statuses the usage text promises: 0 when every piece was written or listed, 1 for a failure
// or a cancel, 2 for a usage error, including a time refused once the file is open.
constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

const char* const Program = "brindle-split";

// The texts the user reads, in one place: the usage lists every form the parser takes (the
// bash completion reads its option lines), each line within 79 columns.
namespace Text {
const char* const Usage = TranslatableText(
    "Usage: brindle-split [OPTION]... [--] FILE\n"
    "Splits the WAV file FILE into pieces: at its own markers (each cue point starts\n"
    "a piece, a labelled region ends it), at a CUE sheet's tracks, or at set times.\n"
    "Each piece holds exactly the file's audio between its splits.\n"
    "\n"
    "  --cue=SHEET            split at the INDEX 01 of each track of the CUE sheet\n"
    "                         SHEET (an INDEX 00 pregap goes with the piece before)\n"
    "  --every=DURATION       split every DURATION: 90s, 30:00 or 1:00:00\n"
    "  --at=TIME[,TIME...]    split at each TIME: h:mm:ss.fff, or =N for sample\n"
    "                         frame N\n"
    "  --cd                   move every split to the nearest CD frame (588\n"
    "                         samples); the file must be 44,100 Hz 16-bit stereo\n"
    "  -d, --output-folder=DIR  write the pieces into DIR (default: the file's\n"
    "                         folder)\n"
    "  --name=TEMPLATE        name the pieces by TEMPLATE: %n the number, %t the\n"
    "                         title, %f the file's name without .wav, %% a percent\n"
    "                         sign (default: %n - %t.wav when every piece has a\n"
    "                         title, else %f-%n.wav)\n"
    "  --list                 list the pieces (number, start, end, length, name)\n"
    "                         and write nothing\n"
    "  --force                replace files that have a piece's name\n"
    "  -q, --quiet            print nothing but errors\n"
    "  -h, --help             show this text and exit\n"
    "  -V, --version          show the version and exit\n"
    "  --                     end the options: the argument after it is FILE, even\n"
    "                         one that begins with '-'\n"
    "\n"
    "Short options may be grouped and take their value attached (-qd DIR, -dDIR); a\n"
    "long option may be shortened while it stays unambiguous (--ev); its value may\n"
    "also be the next argument (--every 30:00).\n"
    "\n"
    "Exit status: 0 when every piece was written (or listed), 1 on an error (a\n"
    "cancelled split too), 2 on a usage error.\n"
    "Each piece is written under a hidden name and renamed once whole. Ctrl+C,\n"
    "SIGTERM and SIGHUP stop the split: the pieces written stay, the one being\n"
    "written goes.\n");

const char* const OneWay = TranslatableText("only one of --cue, --every and --at can be given");
const char* const NoFile = TranslatableText("no file to split given");
const char* const MarkersHint = TranslatableText("Use --cue, --every or --at to split it.");
const char* const ForceHint = TranslatableText("Use --force to replace it.");
const char* const NoPieceWritten = TranslatableText("no piece was written.");

std::string NeedsValue(std::string_view option) {
    return FillIn(Translated("option %1 needs a value"), {option});
}
std::string OneFileOnly(std::string_view second) {
    return FillIn(Translated("only one file can be split at a time, not '%1' too"), {second});
}
std::string BadTime(std::string_view option, std::string_view text) {
    return FillIn(Translated("option %1 takes times such as 90s, 30:00, 1:02:03.250 or =44100, "
                             "not '%2'"),
                  {option, text});
}
std::string NoLength(std::string_view option) {
    return FillIn(Translated("option %1 needs a length above 0"), {option});
}
// The singular or plural sentence is chosen by the count, which also fills %1.
std::string MarkerStarts(unsigned long count) {
    return FillIn(TranslatedCount("%1 of the splits is taken at the file's own markers, which "
                                  "agree with the CUE sheet to within a CD frame.",
                                  "%1 of the splits are taken at the file's own markers, which "
                                  "agree with the CUE sheet to within a CD frame.",
                                  count),
                  {std::to_string(count)});
}
// The plural follows the total number of pieces, since the sentence reads "N of M pieces".
std::string PiecesWritten(std::size_t written, std::size_t pieces, std::string_view names) {
    return FillIn(TranslatedCount("%1 of %2 piece was written: %3",
                                  "%1 of %2 pieces were written: %3", pieces),
                  {std::to_string(written), std::to_string(pieces), names});
}
} // namespace Text

// Markers is both the default and the sign that no other way was chosen; SetSplitAt relies on
// this.
enum class SplitAt { Markers, CueSheet, Every, Times };

// Filled by ParseArguments; later steps read only the field of the chosen way. Folder and
// NameTemplate stay empty when not given, so their defaults are worked out once the file is read.
struct Options {
    SplitAt At = SplitAt::Markers;
    std::string CueSheet;
    std::string Every;
    // Times from every --at, in order and unparsed: turning them into frames needs the file's
    // sample rate.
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

// Refuses a second, different way but allows the same one again: --at=1:00 --at=2:00 gives two
// times, a second --cue or --every replaces the first value, and --cue=a.cue --every=90s is a
// usage error.
void SetSplitAt(Options& options, SplitAt at) {
    if (options.At != SplitAt::Markers && options.At != at)
        throw UsageError{Translated(Text::OneWay)};
    options.At = at;
}

// Splits at every comma and keeps empty items: "1:00,,2:00" gives three items with an empty middle
// one, and "1:00," ends with an empty one; the time parser then refuses them. For the last item
// comma is npos, so substr takes the rest.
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

// Values index OptionSpecs; the two lists must keep the same order.
enum OptionId : std::size_t {
    CueOption,
    EveryOption,
    AtOption,
    CdOption,
    FolderOption,
    NameOption,
    ListOption,
    ForceOption,
    QuietOption,
    HelpOption,
    VersionOption,
};

// In OptionId order.
constexpr OptionSpec OptionSpecs[] = {
    {"cue", 0, true},
    {"every", 0, true},
    {"at", 0, true},
    {"cd"},
    {"output-folder", 'd', true},
    {"name", 0, true},
    {"list"},
    {"force"},
    {"quiet", 'q'},
    {"help", 'h', false, true},
    {"version", 'V', false, true},
};

// Options and the file may come in any order; --help and --version end the parsing at once.
Options ParseArguments(int argc, char** argv) {
    Options options;
    const ParsedCommandLine parsed = ParseCommandLine(argc, argv, OptionSpecs);
    for (const ParsedOption& option : parsed.Options) {
        const OptionId id = static_cast<OptionId>(option.Spec);
        // Every value-taking option needs a non-empty one: --every= names no time.
        if (OptionSpecs[id].TakesValue && option.Value.empty())
            throw UsageError{Text::NeedsValue("--" + std::string(OptionSpecs[id].Long))};
        switch (id) {
        case HelpOption:
            options.Help = true;
            return options;
        case VersionOption:
            options.Version = true;
            return options;
        case CueOption:
            // Each way registers through SetSplitAt before its value is stored, so a clash is
            // refused first.
            SetSplitAt(options, SplitAt::CueSheet);
            options.CueSheet = option.Value;
            break;
        case EveryOption:
            SetSplitAt(options, SplitAt::Every);
            options.Every = option.Value;
            break;
        case AtOption:
            SetSplitAt(options, SplitAt::Times);
            // Times from repeated --at options add up.
            for (const std::string& time : CommaList(option.Value))
                options.Times.push_back(time);
            break;
        case CdOption:
            options.Cd = true;
            break;
        case FolderOption:
            options.Folder = option.Value;
            break;
        case NameOption:
            options.NameTemplate = option.Value;
            break;
        case ListOption:
            options.List = true;
            break;
        case ForceOption:
            options.Force = true;
            break;
        case QuietOption:
            options.Quiet = true;
            break;
        }
    }
    // The file may come before or after the options, but only one can be given.
    if (parsed.Operands.empty())
        throw UsageError{Translated(Text::NoFile)};
    if (parsed.Operands.size() > 1)
        throw UsageError{Text::OneFileOnly(parsed.Operands[1])};
    options.Input = parsed.Operands.front();
    // The template is tried once on piece 1 of 1, so a malformed one fails here as a usage error
    // with exit status 2, before the file is opened or anything is planned.
    if (options.NameTemplate) {
        try {
            PieceName(*options.NameTemplate, 1, 1, "title", options.Input);
        } catch (const Exception& e) {
            throw UsageError{e.Message()};
        }
    }
    return options;
}

// Converts one time to sample frames at the file's rate. Text that ParseSplitTime cannot read
// becomes a usage error naming the option, which main turns into exit status 2.
uint64_t TimeOption(const std::string& option, const std::string& text, uint32_t sampleRate) {
    const std::optional<uint64_t> frames = ParseSplitTime(text, sampleRate);
    if (!frames)
        throw UsageError{Text::BadTime(option, text)};
    return *frames;
}

// Caption and steps are not drawn: a line per piece tells the progress.
class QuietProgress : public IJoinProgress {
public:
    // The engine reports its caption, range and steps here, and they are dropped.
    void SetCaption(const std::string&) override {}
    void SetRange(int32_t) override {}
    void SetPosition(int32_t) override {}
};

// Each line is flushed, so a piece's name appears as soon as it is written, even through a pipe.
void PrintLine(FILE* stream, const std::string& text) {
    const std::string line = PrintableText(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fflush(stream);
}

// Picks the pieces for the chosen way, each way working from the file's sample rate and its length
// in frames.
std::vector<SplitPiece> PlanPieces(const Options& options, const SplitSource& source) {
    const uint32_t rate = source.Format().SampleRate;
    const uint64_t frames = source.Frames();
    switch (options.At) {
    case SplitAt::CueSheet: {
        // The sheet's times are read against the file's rate and length, and the file's own
        // markers go along; MarkerStarts counts the splits taken from those markers.
        const CueSheetSplit split =
            PiecesAtCueSheet(ReadCueSheetFile(options.CueSheet), UserFileName(options.CueSheet),
                             source.FileName(), rate, frames, source.Markers());
        // The note goes to standard error, so standard output carries only listings and piece
        // names.
        if (split.MarkerStarts > 0 && !options.Quiet)
            PrintLine(stderr,
                      std::string(Program) + ": " +
                          Text::MarkerStarts(static_cast<unsigned long>(split.MarkerStarts)));
        return split.Pieces;
    }
    case SplitAt::Every: {
        const uint64_t length = TimeOption("--every", options.Every, rate);
        // A length that comes to 0 frames is refused; any other length goes to PiecesEvery with
        // the file's frame count.
        if (length == 0)
            throw UsageError{Text::NoLength("--every")};
        return PiecesEvery(length, frames);
    }
    case SplitAt::Times: {
        // Every time becomes a frame number before any piece is planned, so one bad time fails the
        // whole command.
        std::vector<uint64_t> points;
        for (const std::string& time : options.Times)
            points.push_back(TimeOption("--at", time, rate));
        return PiecesAtFrames(points, frames, rate);
    }
    // Markers leaves the switch for the marker split below.
    case SplitAt::Markers:
        break;
    }
    try {
        return PiecesAtMarkers(source.Markers(), frames, source.FileName());
    } catch (WaveError& e) {
        // Only a file with no cue points at all gets the hint toward --cue, --every or --at; other
        // marker errors go on unchanged.
        if (source.Markers().Cues.empty())
            e.SetHint(Translated(Text::MarkersHint));
        throw;
    }
}

// One line per piece on standard output: its 1-based number, start, end, length and file name, two
// spaces apart.
void ListPieces(const std::vector<SplitPiece>& pieces, uint32_t sampleRate) {
    for (size_t i = 0; i < pieces.size(); ++i) {
        const SplitPiece& piece = pieces[i];
        PrintLine(stdout, std::to_string(i + 1) + "  " +
                              SplitTimeText(piece.FirstFrame, sampleRate) + "  " +
                              SplitTimeText(piece.EndFrame, sampleRate) + "  " +
                              SplitTimeText(piece.Frames(), sampleRate) + "  " + piece.FileName);
    }
}

// Opens the file, then plans, snaps and names the pieces, and either lists them or checks and
// writes them. Errors leave as exceptions for main.
int Split(const Options& options) {
    std::stop_source stop;
    // Set up before the file is opened, so that opening and planning are covered as well as
    // writing.
    const InterruptWatch interrupts(stop);

    SplitSource source(options.Input);
    std::vector<SplitPiece> pieces = PlanPieces(options, source);
    // The CD check and snapping come before naming, so names and listed times come from the moved
    // splits.
    if (options.Cd) {
        CheckCdAudio(source.Format(), source.FileName());
        SnapToCdFrames(pieces, source.Frames());
    }
    // Without -d the pieces go into the input file's folder.
    const std::string folder = options.Folder
                                   ? *options.Folder
                                   : std::filesystem::path(options.Input).parent_path().string();
    // Naming comes before listing, so --list shows the names that would be written.
    NamePieces(pieces, options.NameTemplate.value_or(DefaultNameTemplate(pieces)), folder,
               source.FileName());
    // --list returns before the checks for existing files and free room, and writes nothing.
    if (options.List) {
        ListPieces(pieces, source.Format().SampleRate);
        return ExitOk;
    }
    try {
        // Files that already have a piece's name are refused unless --force; the error gets the
        // hint toward --force and goes on.
        CheckPiecePlaces(pieces, source.FileName(), options.Force);
    } catch (PieceExistsError& e) {
        e.SetHint(Translated(Text::ForceHint));
        throw;
    }
    // CheckPiecesFit runs on all the pieces before WritePieces starts.
    CheckPiecesFit(source, pieces, DiskAccess{});

    // Engine steps are not shown; the line printed per finished piece below serves as the
    // progress.
    QuietProgress progress;
    JoinEngine engine(progress);
    engine.SetStopToken(stop.get_token());
    std::vector<std::string> written;
    try {
        // Runs for each piece WritePieces reports, recording its name for the failure summary and
        // printing it unless --quiet.
        WritePieces(engine, source, pieces, [&](const SplitPiece& piece) {
            written.push_back(piece.FileName);
            if (!options.Quiet)
                PrintLine(stdout, piece.FileName);
        });
    } catch (...) {
        // The names are joined with ", ": with a.wav and b.wav written out of 5, the line reads "2
        // of 5 pieces were written: a.wav, b.wav", and with none written the shorter message is
        // used. The summary goes to standard error even with --quiet, and the exception then goes
        // on to main.
        std::string done;
        for (const std::string& name : written)
            done += (done.empty() ? "" : ", ") + name;
        PrintLine(stderr,
                  std::string(Program) + ": " +
                      (written.empty() ? std::string(Translated(Text::NoPieceWritten))
                                       : Text::PiecesWritten(written.size(), pieces.size(), done)));
        throw;
    }
    return ExitOk;
}

} // namespace

int main(int argc, char** argv) {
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
        return PrintToStandardOutput(Program, text) ? ExitOk : ExitUsage;
    }
    try {
        return Split(options);
    } catch (const UsageError& usage) {
        std::fputs(UsageErrorText(Program, usage.Message).c_str(), stderr);
        return ExitUsage;
    } catch (const Exception& e) {
        // Other errors print with the program name and exit with 1.
        const std::string text = ErrorText(Program, e);
        std::fwrite(text.data(), 1, text.size(), stderr);
        return ExitFailure;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", Program, e.what());
        return ExitFailure;
    }
}
