// The GNU option forms both command-line programs take, and their usage errors.

#include "support/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two long options that share a beginning, as a second program's may.
constexpr OptionSpec Specs[] = {
    {"output", 'o', true}, {"delete", 0, false},       {"debug", 0, false},
    {"quiet", 'q'},        {"help", 'h', false, true},
};

// "OPTION=VALUE" per option, then the operands; or "error: MESSAGE".
std::string Parse(std::vector<std::string> args) {
    // argv[0] is the program name, as a real command line has. The char pointers point into args,
    // which is not resized after this point.
    args.insert(args.begin(), "program");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    // A null entry ends argv, as in a real main; the count passed excludes it.
    argv.push_back(nullptr);
    try {
        const ParsedCommandLine parsed =
            ParseCommandLine(static_cast<int>(argv.size() - 1), argv.data(), Specs);
        std::string text;
        for (const ParsedOption& option : parsed.Options)
            text += std::string(Specs[option.Spec].Long) + "=" + option.Value + " ";
        for (const std::string& operand : parsed.Operands)
            text += operand + " ";
        return text;
    } catch (const UsageError& error) {
        // A usage error becomes one result string, so failure cases sit in the same table as
        // successes.
        return "error: " + error.Message;
    }
}

// Cases cover these rules. "--outp" and "--out" are unique prefixes of output. "--de" matches
// delete and debug, so it is rejected and both are named. A lone "-" is an operand. Everything
// after "--" is an operand. Operands may come before options. After --help (fourth spec field set)
// the unknown "--nonsense" raises nothing and is not kept. Value errors name -o in short form and
// --output in full.
TEST(ParseCommandLine, TakesTheGnuFormsAndNamesWhatItCannotTake) {
    struct Case {
        std::vector<std::string> args;
        std::string parsed;
    } cases[] = {
        {{"-oOUT", "a"}, "output=OUT a "},
        {{"-qo", "OUT", "a"}, "quiet= output=OUT a "},
        {{"a", "--out=OUT", "b"}, "output=OUT a b "},
        {{"--outp", "OUT", "--del", "-"}, "output=OUT delete= - "},
        {{"--deb", "--", "-q", "--del"}, "debug= -q --del "},
        {{"--help", "--nonsense"}, "help= "},
        {{"--de", "a"}, "error: option '--de' is ambiguous (--delete, --debug)"},
        {{"--d=1"}, "error: option '--d' is ambiguous (--delete, --debug)"},
        {{"--loud"}, "error: unknown option '--loud'"},
        {{"-qx"}, "error: unknown option '-x'"},
        {{"-xq"}, "error: unknown option '-x'"},
        {{"--quiet=1"}, "error: option '--quiet' takes no value"},
        {{"a", "-o"}, "error: option -o needs a value"},
        {{"a", "-qo"}, "error: option -o needs a value"},
        {{"a", "--out"}, "error: option --output needs a value"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.args), c.parsed) << c.args[0];
}

} // namespace
