#include "support/HelpMap.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using testing_support::TempDir;

TEST(HelpMap, TopicAddressesNamePagesInsideTheHelpFolder) {
    const std::string address = TopicAddress("/opt/brindle/help", "Open");
    EXPECT_EQ(address, "/opt/brindle/help::/html/Open.htm");
    EXPECT_EQ(HelpFileOf(address), "/opt/brindle/help");
    EXPECT_EQ(HelpPageFile(address), "/opt/brindle/help/html/Open.htm");
    // The help file alone stands for its table of contents.
    EXPECT_EQ(HelpFileOf("/opt/brindle/help"), "/opt/brindle/help");
    EXPECT_EQ(HelpPageFile("/opt/brindle/help"), "/opt/brindle/help/html/toc.htm");
    // A folder whose name holds "::" still splits at the address's own separator.
    const std::string odd = TopicAddress("/tmp/a::b/help", "Unknown");
    EXPECT_EQ(HelpFileOf(odd), "/tmp/a::b/help");
    EXPECT_EQ(HelpPageFile(odd), "/tmp/a::b/help/html/Unknown.htm");
}

TEST(HelpMap, HelpFolderIsFoundBesideTheProgramOrInItsShareFolder) {
    TempDir root;
    const fs::path bin = root.Path() / "bin";
    fs::create_directories(bin);
    const fs::path buildTree = bin / "help";
    const fs::path installed = root.Path() / "share" / "brindle" / "help";

    // Neither exists: the place beside the program, where help then finds nothing.
    EXPECT_EQ(LocateHelpFolder(bin.string()), buildTree.string());

    fs::create_directories(installed);
    EXPECT_EQ(LocateHelpFolder(bin.string()), installed.string());

    fs::create_directories(buildTree);
    EXPECT_EQ(LocateHelpFolder(bin.string()), buildTree.string());
}
