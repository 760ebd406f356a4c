// The settings key kept as an INI file: typed values, the read rules and write failures.

#include "platform/IniFile.h"
#include "platform/Exception.h"

#include "GuiTestSupport.h"
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

std::string IniName() {
    return testing_support::SettingsFileName();
}

std::string FileText() {
    return testing_support::FileText(IniName());
}

// Each test starts without a stored key and may lay one down by hand.
struct IniFileTest : ::testing::Test {
    IniFileTest() { std::filesystem::remove_all(IniName()); }
    ~IniFileTest() override { std::filesystem::remove_all(IniName()); }
    static void WriteByHand(const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(IniName()).parent_path());
        std::ofstream(IniName(), std::ios::trunc) << text;
    }
};

std::string InvalidTypeMessage(const std::function<void()>& read) {
    try {
        read();
    } catch (const EConvertError& e) {
        return e.Message();
    }
    return "no error";
}

} // namespace

TEST_F(IniFileTest, OpeningCreatesTheKeyAndValuesRoundTripWithTheirTypes) {
    {
        TRegistryIniFile ini;
        EXPECT_EQ(ini.FileName(), IniName());
        EXPECT_TRUE(std::filesystem::exists(IniName()));
        EXPECT_EQ(ini.ReadString("Preferences", "Wave Directory", "none"), "none");
        EXPECT_EQ(ini.ReadInteger("Setting", "Top", -1), -1);
        EXPECT_TRUE(ini.ReadBool("Preferences", "Tool Tips", true));

        ini.WriteString("Preferences", "Wave Directory", "/home/pat/a, b=c; \"d\"");
        ini.WriteString("Preferences", "Playback Name", "dword:00000001");
        ini.WriteString("Preferences", "Empty", "");
        ini.WriteInteger("Setting", "Top", -1);
        ini.WriteInteger("Setting", "Width", 462);
        ini.WriteBool("Preferences", "Tool Tips", false);
    }
    // Written at once, numbers and text told apart in the file.
    const std::string text = FileText();
    EXPECT_NE(text.find("[Setting]"), std::string::npos);
    EXPECT_NE(text.find("Top=dword:ffffffff"), std::string::npos);
    EXPECT_NE(text.find("Width=dword:000001ce"), std::string::npos);
    EXPECT_NE(text.find("Tool%20Tips=dword:00000000"), std::string::npos);

    TRegistryIniFile ini;
    EXPECT_EQ(ini.ReadString("Preferences", "Wave Directory", ""), "/home/pat/a, b=c; \"d\"");
    // A text that looks like a number stays text.
    EXPECT_EQ(ini.ReadString("Preferences", "Playback Name", ""), "dword:00000001");
    EXPECT_EQ(ini.ReadInteger("Preferences", "Playback Name", 5), 5);
    EXPECT_EQ(ini.ReadString("Preferences", "Empty", "x"), "");
    EXPECT_EQ(ini.ReadInteger("Setting", "Top", 0), -1);
    EXPECT_EQ(ini.ReadInteger("Setting", "Width", 0), 462);
    EXPECT_FALSE(ini.ReadBool("Preferences", "Tool Tips", true));
}

TEST_F(IniFileTest, TextIsReadAsDecimalAndFlagsByTheirLowestByte) {
    WriteByHand("[Setting]\n"
                "A=12\nB=-7\nC=+3\nD=abc\nE=\nF=12x\nG=\" 4\"\nH=2147483648\nI=-2147483648\n"
                "J=dword:00000100\nK=dword:00000101\nL=1\nM=256\nN=dword:12\nO=+-1\n");
    TRegistryIniFile ini;
    struct Row {
        const char* ident;
        int32_t integer; // read with default 99
        bool flag;       // read with default false
    };
    const Row rows[] = {
        {"A", 12, true},         {"B", -7, true},   {"C", 3, true},   {"D", 99, false},
        {"E", 99, false},        {"F", 99, false},  {"G", 99, false}, {"H", 99, false},
        {"I", INT32_MIN, false}, {"J", 256, false}, {"K", 257, true}, {"L", 1, true},
        {"M", 256, false},       {"N", 99, false},  {"O", 99, false}, {"absent", 99, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ini.ReadInteger("Setting", row.ident, 99), row.integer) << row.ident;
        EXPECT_EQ(ini.ReadBool("Setting", row.ident, false), row.flag) << row.ident;
    }
    EXPECT_TRUE(ini.ReadBool("Setting", "absent", true));
}

TEST_F(IniFileTest, ValuesOfAnotherTypeAreRefusedByName) {
    WriteByHand("[Setting]\nWidth=1, 2\nBlob=@ByteArray(abc)\nTop=dword:00000005\n");
    TRegistryIniFile ini;
    EXPECT_EQ(InvalidTypeMessage([&] { ini.ReadInteger("Setting", "Width", 0); }),
              "Invalid data type for 'Width'");
    EXPECT_EQ(InvalidTypeMessage([&] { ini.ReadBool("Setting", "Blob", false); }),
              "Invalid data type for 'Blob'");
    EXPECT_EQ(InvalidTypeMessage([&] { ini.ReadString("Setting", "Width", ""); }),
              "Invalid data type for 'Width'");
    // A number is no text.
    EXPECT_EQ(InvalidTypeMessage([&] { ini.ReadString("Setting", "Top", ""); }),
              "Invalid data type for 'Top'");
}

TEST_F(IniFileTest, AnIntegerOverAnExistingTextValueIsWrittenAsText) {
    WriteByHand("[Preferences]\nGap%20Length=3\n");
    {
        TRegistryIniFile ini;
        ini.WriteInteger("Preferences", "Gap Length", 5);
        ini.WriteInteger("Preferences", "Delete Files", 1);
    }
    const std::string text = FileText();
    EXPECT_NE(text.find("Gap%20Length=5"), std::string::npos) << text;
    EXPECT_NE(text.find("Delete%20Files=dword:00000001"), std::string::npos) << text;
}

TEST_F(IniFileTest, AFileThatCannotBeWrittenFailsTheWriteWithTheSection) {
    // A folder where the file should be: not writable, even by root.
    std::filesystem::create_directories(IniName());
    TRegistryIniFile ini;
    try {
        ini.WriteInteger("Setting", "Top", 1);
        ADD_FAILURE() << "the write did not fail";
    } catch (const ERegistryError& e) {
        EXPECT_EQ(e.Message(), "Failed to create key Setting");
    }
}
