/*
 * Turns the OptionSpec list into getopt_long's short-option string and long-option table, giving
 * each option a value that maps back to its index, then runs getopt_long over argv, collecting
 * options in order and operands after them. Faults are told apart by optopt and the argument just
 * read, and thrown as UsageError with one-line messages. The other functions format the version
 * line, a usage error with its hint, an Exception's message, and write to standard output,
 * reporting a failed write on standard error.
 */
#include "support/CommandLine.h"

#include "platform/Translation.h"
#include "support/VersionInfo.h"

#include <getopt.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Values of the options that have no short letter lie above every character.
constexpr int LongOnlyBase = 256;

// A short letter's own code (unsigned char so high characters stay positive), else 256 plus the
// index: the spec at index 2 with no letter gets 258, which no letter can collide with.
int ValueOf(const OptionSpec& spec, std::size_t index) {
    return spec.Short != 0 ? static_cast<unsigned char>(spec.Short)
                           : LongOnlyBase + static_cast<int>(index);
}

// "--name" of the long option the argument spells, without its value.
std::string LongName(std::string_view arg) {
    // "--output=x" gives "--output"; without '=' find yields npos and the whole argument is kept.
    return std::string(arg.substr(0, arg.find('=')));
}

// The options whose long names begin with the argument's.
std::string Candidates(std::string_view arg, std::span<const OptionSpec> specs, int& count) {
    // The "--" is dropped and each long name starting with the rest counts: "--de" against delete
    // and debug gives count 2 and "--delete, --debug".
    const std::string typed = LongName(arg).substr(2);
    std::string names;
    count = 0;
    for (const OptionSpec& spec : specs) {
        if (std::string_view(spec.Long).starts_with(typed)) {
            names += (count++ == 0 ? "" : ", ") + std::string("--") + spec.Long;
        }
    }
    return names;
}

} // namespace

ParsedCommandLine ParseCommandLine(int argc, char** argv, std::span<const OptionSpec> specs) {
    std::string shortOptions = ":"; // ':' for a missing value, '?' for the rest
    std::vector<option> longOptions;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const OptionSpec& spec = specs[i];
        if (spec.Short != 0) {
            shortOptions += spec.Short;
            if (spec.TakesValue)
                shortOptions += ':';
        }
        longOptions.push_back({spec.Long, spec.TakesValue ? required_argument : no_argument,
                               nullptr, ValueOf(spec, i)});
    }
    // getopt_long needs an all-zero entry to end its table.
    longOptions.push_back({nullptr, 0, nullptr, 0});

    ParsedCommandLine parsed;
    // getopt prints nothing itself; every fault becomes a UsageError below.
    opterr = 0;
    optind = 0; // a full restart, also of the scan inside a cluster
    for (;;) {
        const int value =
            getopt_long(argc, argv, shortOptions.c_str(), longOptions.data(), nullptr);
        if (value == -1)
            break;
        if (value == '?' || value == ':') {
            const OptionSpec* known = nullptr;
            // A nonzero optopt that matches a spec means a known option whose value is at fault;
            // one that matches none is an unknown short letter; 0 leaves the argument to be judged
            // as a long name.
            for (std::size_t i = 0; i < specs.size(); ++i)
                if (optopt != 0 && ValueOf(specs[i], i) == optopt)
                    known = &specs[i];
            if (optopt != 0 && !known)
                throw UsageError{FillIn(Translated("unknown option '%1'"),
                                        {"-" + std::string(1, static_cast<char>(optopt))})};
            // A long option, or a short one at the end of its argument: what was just read.
            const std::string_view arg = optind >= 1 && optind <= argc ? argv[optind - 1] : "";
            const bool isLong = arg.starts_with("--");
            if (value == ':' && known)
                throw UsageError{FillIn(Translated("option %1 needs a value"),
                                        {isLong ? "--" + std::string(known->Long)
                                                : "-" + std::string(1, known->Short)})};
            // With ':' handled, the fault left for a known option is a value it does not take, as
            // in "--quiet=yes".
            if (known)
                throw UsageError{FillIn(Translated("option '%1' takes no value"),
                                        {"--" + std::string(known->Long)})};
            int count = 0;
            const std::string names = Candidates(arg, specs, count);
            // Several prefix matches make it ambiguous; otherwise the whole argument, e.g.
            // "--bogus=1", is reported as unknown.
            if (count > 1)
                throw UsageError{
                    FillIn(Translated("option '%1' is ambiguous (%2)"), {LongName(arg), names})};
            throw UsageError{FillIn(Translated("unknown option '%1'"), {arg})};
        }
        for (std::size_t i = 0; i < specs.size(); ++i) {
            if (ValueOf(specs[i], i) != value)
                continue;
            // Options without a value have a null optarg and get an empty Value; an EndsParsing
            // option returns at once with no operands collected.
            parsed.Options.push_back({i, optarg ? std::string(optarg) : std::string()});
            if (specs[i].EndsParsing)
                return parsed;
        }
    }
    // getopt_long moves operands behind the options, so every argument from optind on is an
    // operand.
    for (int i = optind; i < argc; ++i)
        parsed.Operands.emplace_back(argv[i]);
    return parsed;
}

std::string VersionLine(std::string_view program) {
    return std::string(program) + " " + FileVersionText() + "\n";
}

std::string UsageErrorText(std::string_view program, std::string_view message) {
    const std::string name(program);
    return name + ": " + std::string(message) + "\n" +
           FillIn(Translated("Try '%1 --help' for more information."), {name}) + "\n";
}

std::string ErrorText(std::string_view program, const Exception& e) {
    std::string line = std::string(program) + ": ";
    // A file name is added only when the exception carries one, and every part goes through
    // PrintableText.
    if (!e.FileName().empty())
        line += PrintableText(e.FileName()) + ": ";
    line += PrintableText(e.Message());
    if (!e.Reason().empty())
        line += " (" + PrintableText(e.Reason()) + ")";
    line += "\n";
    if (!e.Hint().empty())
        line += PrintableText(e.Hint()) + "\n";
    return line;
}

bool PrintToStandardOutput(std::string_view program, std::string_view text) {
    // errno is cleared so that a failure which sets none prints no reason; fflush runs even after
    // a short fwrite.
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) == 0 && written)
        return true;
    const int error = errno;
    std::string line = std::string(program) + ": " + Translated("write error");
    if (error != 0)
        line += std::string(" (") + std::strerror(error) + ")";
    line += "\n";
    std::fputs(line.c_str(), stderr);
    return false;
}
