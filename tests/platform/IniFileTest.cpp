// The settings key kept as an INI file: typed values, the read rules and write failures.

#include "platform/IniFile.h"
#include "platform/Exception.h"

#include "GuiTestSupport.h"
#include "TestFiles.h"

#include <QSettings>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// The path SettingsIniFile uses; the first test checks the two agree.
std::string IniName() {
    return testing_support::SettingsFileName();
}

std::string FileText() {
    return testing_support::FileText(IniName());
}

// Each test starts without a stored key and may lay one down by hand.
struct IniFileTest : ::testing::Test {
    // Removing the file before and after keeps a stored key from one test out of the next.
    IniFileTest() { std::filesystem::remove_all(IniName()); }
    ~IniFileTest() override { std::filesystem::remove_all(IniName()); }
    // Creates the parent folders, then writes the text as it stands, truncating any earlier file.
    static void WriteByHand(const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(IniName()).parent_path());
        std::ofstream(IniName(), std::ios::trunc) << text;
    }
};

} // namespace

TEST_F(IniFileTest, OpeningCreatesTheKeyAndValuesRoundTripWithTheirTypes) {
    {
        // Opening alone creates the file, and each read of a missing value returns the default
        // passed in.
        SettingsIniFile ini;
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
        // Held until flushed, and read back as written.
        EXPECT_EQ(FileText(), "");
        EXPECT_EQ(ini.ReadInteger("Setting", "Width", 0), 462);
        ini.Flush();
    }
    // Numbers and text told apart in the file.
    const std::string text = FileText();
    EXPECT_NE(text.find("[Setting]"), std::string::npos);
    // Integers are stored as dword: with eight hex digits of the 32-bit pattern, so -1 is ffffffff
    // and 462 is 000001ce; a bool is stored as 0 or 1 the same way, and a space in a key name is
    // written as %20.
    EXPECT_NE(text.find("Top=dword:ffffffff"), std::string::npos);
    EXPECT_NE(text.find("Width=dword:000001ce"), std::string::npos);
    EXPECT_NE(text.find("Tool%20Tips=dword:00000000"), std::string::npos);

    SettingsIniFile ini;
    EXPECT_EQ(ini.ReadString("Preferences", "Wave Directory", ""), "/home/pat/a, b=c; \"d\"");
    // A text that looks like a number stays text.
    EXPECT_EQ(ini.ReadString("Preferences", "Playback Name", ""), "dword:00000001");
    // The stored text is not parsed as a number, so ReadInteger returns the default 5.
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
    SettingsIniFile ini;
    struct Row {
        const char* ident;
        int32_t integer; // read with default 99
        bool flag;       // read with default false
    };
    // Decimal text may carry a sign (C=+3 gives 3) but must be only digits and within int32: 12x,
    // a quoted " 4", +-1 and 2147483648 give the default, while -2147483648 fits. A dword needs
    // its eight hex digits, so dword:12 gives the default. Flags look at the lowest byte only: 256
    // and dword 0x100 read false, while 0x101 and -7 (low byte 0xF9) read true.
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
    // A value that cannot be read gives the default, so an absent flag with default true reads
    // true.
    EXPECT_TRUE(ini.ReadBool("Setting", "absent", true));
}

TEST_F(IniFileTest, ValuesOfAnotherTypeAreRefusedByNameAndFile) {
    // @ByteArray(...) and @Size(...) are how Qt's QSettings marks typed values; each read of the
    // wrong kind throws ConvertError naming the key and the file.
    WriteByHand("[Setting]\nBlob=@ByteArray(abc)\nSize=@Size(1 2)\nTop=dword:00000005\n");
    SettingsIniFile ini;
    struct Row {
        std::function<void()> read;
        const char* message;
    };
    const Row rows[] = {
        {[&] { ini.ReadBool("Setting", "Blob", false); }, "Invalid data type for 'Blob'"},
        {[&] { ini.ReadInteger("Setting", "Size", 0); }, "Invalid data type for 'Size'"},
        {[&] { ini.ReadString("Setting", "Blob", ""); }, "Invalid data type for 'Blob'"},
        // A number is no text.
        {[&] { ini.ReadString("Setting", "Top", ""); }, "Invalid data type for 'Top'"},
    };
    for (const Row& row : rows) {
        try {
            row.read();
            ADD_FAILURE() << "accepted: " << row.message;
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.Message(), row.message);
            EXPECT_EQ(e.FileName(), IniName());
        }
    }
}

TEST_F(IniFileTest, HandEditedTextIsReadWholeAndStrayLinesNeverBlockAWrite) {
    WriteByHand("; notes of my own\n"
                "this line has no equals sign\n"
                "[Preferences]\n"
                "Wave%20Directory=/home/pat/Music, live\n"
                "  Target%20Directory =  \"/srv/a; b=c, d \"  \n"
                "Last%20Directory=C:\\\\rec\\tx\n"
                "Playback%20Name=@@Card\n"
                "Gap%20Length= 5\n"
                "stray\n"
                "[Setting]\r\n"
                "Width=462\r\n");
    {
        SettingsIniFile ini;
        struct Row {
            const char* ident;
            const char* text;
        };
        // Expected reads: the file's double backslash gives one backslash and its backslash-t a
        // tab, @@ gives a single @, quotes around a value are removed with the spaces inside them
        // kept, spaces around the key and the value are dropped, and CRLF lines read like LF ones.
        for (const Row& row :
             {Row{"Wave Directory", "/home/pat/Music, live"},
              Row{"Target Directory", "/srv/a; b=c, d "}, Row{"Last Directory", "C:\\rec\tx"},
              Row{"Playback Name", "@Card"}, Row{"Gap Length", "5"}})
            EXPECT_EQ(ini.ReadString("Preferences", row.ident, "absent"), row.text) << row.ident;
        EXPECT_EQ(ini.ReadInteger("Preferences", "Gap Length", 0), 5) << "typed by hand";
        EXPECT_EQ(ini.ReadInteger("Setting", "Width", 0), 462);

        ini.WriteInteger("Setting", "Top", 10);
        ini.WriteString("Preferences", "Wave Directory", "/home/pat/Music, live");
        ini.WriteInteger("Preferences", "Gap Length", 7);
        ini.Flush();
    }
    // After the rewrite the comment, the line with no '=' and the stray line are still there; the
    // value with a comma is written back in quotes, Gap Length, which was text, stays text, and
    // the new Top gets a dword.
    const std::string text = FileText();
    for (const char* kept : {"; notes of my own\n", "this line has no equals sign\n", "stray\n",
                             "Wave%20Directory=\"/home/pat/Music, live\"\n", "Gap%20Length=7\n",
                             "Top=dword:0000000a\n"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << " in\n" << text;
    SettingsIniFile ini;
    EXPECT_EQ(ini.ReadString("Preferences", "Wave Directory", ""), "/home/pat/Music, live");
    EXPECT_EQ(ini.ReadString("Preferences", "Target Directory", ""), "/srv/a; b=c, d ");
    EXPECT_EQ(ini.ReadInteger("Setting", "Top", 0), 10);
}

// Files written by earlier versions (through Qt's INI writer) read the same, and what is written
// now reads back the same there.
TEST_F(IniFileTest, TheStoredFormatIsKept) {
    const std::vector<std::string> texts = {
        "/home/pat/a, b", " padded ", "quote \" and back\\slash",
        "semi;colon",     "@at",      "tab\tnew\nline",
        "Écoute",         "",         "x=y"};
    {
        // QSettings writes the file when it goes out of scope at the closing brace, before
        // SettingsIniFile opens it.
        QSettings qt(QString::fromStdString(IniName()), QSettings::IniFormat);
        for (size_t i = 0; i < texts.size(); ++i)
            qt.setValue(QStringLiteral("Preferences/Text %1").arg(i),
                        QString::fromStdString(texts[i]));
    }
    {
        SettingsIniFile ini;
        for (size_t i = 0; i < texts.size(); ++i) {
            const std::string ident = "Text " + std::to_string(i);
            EXPECT_EQ(ini.ReadString("Preferences", ident, "absent"), texts[i]) << i;
            // Each text is also written under a new key so that QSettings can read back what this
            // class writes.
            ini.WriteString("Preferences", "Again " + std::to_string(i), texts[i]);
        }
        ini.Flush();
    }
    QSettings qt(QString::fromStdString(IniName()), QSettings::IniFormat);
    for (size_t i = 0; i < texts.size(); ++i) {
        const QString again = qt.value(QStringLiteral("Preferences/Again %1").arg(i)).toString();
        EXPECT_EQ(again.toStdString(), texts[i]) << i;
    }
}

TEST_F(IniFileTest, AnIntegerOverAnExistingTextValueIsWrittenAsText) {
    WriteByHand("[Preferences]\nGap%20Length=3\n");
    {
        SettingsIniFile ini;
        // Gap Length already holds text, so its new value is written as text; Delete Files is new
        // and gets a dword.
        ini.WriteInteger("Preferences", "Gap Length", 5);
        ini.WriteInteger("Preferences", "Delete Files", 1);
        ini.Flush();
    }
    const std::string text = FileText();
    EXPECT_NE(text.find("Gap%20Length=5"), std::string::npos) << text;
    EXPECT_NE(text.find("Delete%20Files=dword:00000001"), std::string::npos) << text;
}

TEST_F(IniFileTest, SettingsFileErrorsNameTheFileAndTheReason) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(IniName()).parent_path();
    struct Row {
        const char* what;
        std::function<void()> prepare;
        std::string message; // without the file
        const char* reason;
    };
    const Row rows[] = {
        // Nothing is written over a file that could not be read.
        {"a folder in the file's place", [&] { fs::create_directories(IniName()); },
         "Cannot open file \"" + IniName() + "\". Is a directory", ""},
        {"a file in the folder's place",
         [&] {
             // Replaces the settings folder with a regular file, so creating anything under it
             // fails with ENOTDIR.
             fs::remove_all(folder);
             std::ofstream(folder.string()) << "x";
         },
         "Failed to create key Setting", "Not a directory"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts and ends with the folder removed, so what one row leaves cannot change
        // the next.
        fs::remove_all(folder);
        row.prepare();
        // The object is made outside the try, so each failure is expected from the write or the
        // flush rather than from opening.
        SettingsIniFile ini;
        try {
            ini.WriteInteger("Setting", "Top", 1);
            ini.Flush();
            ADD_FAILURE() << "the write did not fail";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), row.message);
            // An empty reason marks the row whose message already carries the file, so the file
            // name and reason are checked only for the other row.
            if (*row.reason) {
                EXPECT_EQ(e.FileName(), IniName());
                EXPECT_EQ(e.Reason(), row.reason);
            }
        }
        fs::remove_all(folder);
    }
}
