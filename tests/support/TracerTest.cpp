/*
 * Tests TraceFile: Write adds a value and a trailing space, WriteLn ends a line, and text not
 * ended by a line is dropped. Each run replaces the file. When the program folder cannot be
 * written, the trace goes to a Brindle folder under XDG_STATE_HOME. The fixture points that
 * variable at a temporary folder and restores it afterwards. Close raises FileCreateError when no
 * place is writable, but the destructor never does. Further tests check the TraceFolder and
 * FallbackTraceFolder paths and the version text.
 */
#include "support/Tracer.h"
#include "support/VersionInfo.h"

#include "TestFiles.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using testing_support::TempDir;

using testing_support::FileText;

namespace {

// A program folder and a fallback of the test's own; the fallback restored at the end.
struct TraceFolders : ::testing::Test {
    TraceFolders() {
        // Records whether the variable was set at all, not just its value, so the destructor can
        // unset it rather than leave it set to an empty string.
        const char* state = std::getenv("XDG_STATE_HOME");
        savedState = state ? state : "";
        hadState = state != nullptr;
        // The third argument 1 overwrites any value already in the environment.
        setenv("XDG_STATE_HOME", (state_.Path() / "state").c_str(), 1);
    }
    ~TraceFolders() override {
        if (hadState)
            setenv("XDG_STATE_HOME", savedState.c_str(), 1);
        else
            unsetenv("XDG_STATE_HOME");
    }
    std::string TraceName() const { return program.File("BrindleTrace.txt"); }
    std::string Folder() const { return program.Path().string(); }
    // The fallback is the state folder, then "Brindle", then the trace file name, matching the
    // path in the Close error test.
    std::string FallbackName() const {
        return (state_.Path() / "state" / "Brindle" / "BrindleTrace.txt").string();
    }

    TempDir program;
    TempDir state_;
    std::string savedState;
    bool hadState = false;
};

} // namespace

// Write("a") and Write("b") give "a b ", and NewLine adds CR LF. WriteLn("") is a bare CR LF.
// WriteLn's value gets no trailing space. WriteInt takes -9000000000, which needs 64 bits. The
// final Write has no line end, so it never reaches the file.
TEST_F(TraceFolders, LinesEndInCrLfValuesKeepATrailingBlankAndPendingTextIsDropped) {
    {
        TraceFile trace("BrindleTrace.txt", Folder());
        trace.Write("a");
        trace.Write("b");
        trace.NewLine();
        trace.WriteLn("");
        trace.Write("Gap Length");
        trace.WriteInt(2);
        trace.NewLine();
        trace.Write("Wave Directory");
        trace.WriteLn("/home/pat/wav");
        trace.WriteInt(-9000000000);
        trace.NewLine();
        trace.WriteSeparator();
        trace.Write("never finished");
    }
    EXPECT_EQ(FileText(TraceName()), "a b \r\n"
                                     "\r\n"
                                     "Gap Length 2 \r\n"
                                     "Wave Directory /home/pat/wav\r\n"
                                     "-9000000000 \r\n"
                                     "------------------------------------------\r\n");
}

// Constructing and destroying with no writes still creates the file, empty. The second run's short
// line leaves no tail of the longer first run, so the file is truncated and not overwritten in
// place.
TEST_F(TraceFolders, NothingWrittenGivesAnEmptyFileAndEachRunReplacesTheLast) {
    { TraceFile first("BrindleTrace.txt", Folder()); }
    ASSERT_TRUE(std::filesystem::exists(TraceName()));
    EXPECT_EQ(FileText(TraceName()), "");
    {
        TraceFile first("BrindleTrace.txt", Folder());
        first.WriteLn("first run, a much longer line than the second run writes");
        first.WriteLn("first run again");
    }
    {
        TraceFile second("BrindleTrace.txt", Folder());
        second.WriteLn("second");
    }
    EXPECT_EQ(FileText(TraceName()), "second\r\n");
}

TEST_F(TraceFolders, AnUnwritableProgramFolderSendsTheTraceToTheStateFolder) {
    TraceFile trace("BrindleTrace.txt", program.File("no-such-folder"));
    trace.WriteLn("Brindle");
    // Close comes before reading, so the fallback file is complete when FileText opens it.
    trace.Close();
    EXPECT_EQ(FileText(FallbackName()), "Brindle\r\n");
}

TEST_F(TraceFolders, NoWritablePlaceRaisesFromCloseButNotFromTheDestructor) {
    const std::string missing = program.File("no-such-folder");
    // A file where the state folder should be: no folder can be made under it, even by root.
    testing_support::WriteFileBytes(state_.File("blocked"), {});
    // Pointing the state folder at a regular file makes creating the Brindle folder beneath it
    // fail with ENOTDIR.
    setenv("XDG_STATE_HOME", state_.File("blocked").c_str(), 1);
    const std::string expected = state_.File("blocked") + "/Brindle/BrindleTrace.txt";
    {
        TraceFile trace("BrindleTrace.txt", missing);
        trace.WriteLn("lost");
        try {
            trace.Close();
            ADD_FAILURE() << "Close did not raise";
        } catch (const FileCreateError& e) {
            // The message quotes the full fallback path and ends with the system error text.
            EXPECT_EQ(e.Message(), "Cannot create file \"" + expected + "\". Not a directory");
        }
        trace.Close(); // spent: does nothing
    }
    // Not closed: the same failure happens in the destructor, which must swallow it for the test
    // to finish.
    TraceFile unclosed("BrindleTrace.txt", missing);
    unclosed.WriteLn("lost too");
    // Leaving scope must not raise.
}

TEST(TraceFolder, DefaultsToTheProgramFolderAndFallsBackUnderTheHome) {
    const std::string folder = TraceFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    // The program folder holds the test binary itself, so the test_tracer check confirms it is the
    // executable's folder.
    EXPECT_EQ(folder, ProgramFolder());
    EXPECT_TRUE(std::filesystem::exists(folder + "test_tracer"));

    const char* state = std::getenv("XDG_STATE_HOME");
    const std::string saved = state ? state : "";
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(FallbackTraceFolder(), std::string(std::getenv("HOME")) + "/.local/state/Brindle/");
    // A relative XDG_STATE_HOME is treated as unset, so the result is the home-based default.
    setenv("XDG_STATE_HOME", "relative/state", 1); // not absolute: ignored
    EXPECT_EQ(FallbackTraceFolder(), std::string(std::getenv("HOME")) + "/.local/state/Brindle/");
    // A trailing slash on the variable does not double: "/var/tmp/state/" gives
    // "/var/tmp/state/Brindle/".
    setenv("XDG_STATE_HOME", "/var/tmp/state/", 1);
    EXPECT_EQ(FallbackTraceFolder(), "/var/tmp/state/Brindle/");
    if (state)
        setenv("XDG_STATE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
}

TEST(VersionInfo, TextIsMajorMinorReleaseWithoutTheBuild) {
    struct Row {
        FileVersion version;
        const char* text;
    };
    const Row rows[] = {
        {{1, 1, 0, 0}, "1.1.0"},
        {{1, 1, 0, 7}, "1.1.0"},
        {{2, 10, 305, 65535}, "2.10.305"},
        {{65535, 0, 65535, 1}, "65535.0.65535"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FileVersionText(row.version), row.text);
    // The program is built as version 1.1.0.0.
    EXPECT_EQ(FileVersionText(), "1.1.0");
    // The program's own Build part is 0, matching the built version.
    EXPECT_EQ(GetFileVersion().Build, 0);
}
