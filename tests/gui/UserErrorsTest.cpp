// Every error a user can meet while opening, saving and previewing, reached through the window's
// own commands, with the exact text it shows; and in each, nothing lost: the sources stay as they
// were unless they were joined and made durable, and a file the user did not agree to replace is
// not touched.

#include "app/MainWindow.h"
#include "app/TrackView.h"
#include "gui/JoinProgressDialog.h"
#include "gui/PreviewDialog.h"
#include "join/SaveRules.h"

#include "AlsaTestConfig.h"
#include "GuiTestSupport.h"
#include "TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace testing_support;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t Second = 176'400; // 16-bit stereo 44.1 kHz

// Header fields of hand-made refused files.
struct HeaderFields {
    const char* RiffId = "RIFF";
    uint32_t RiffSize = 36 + 64;
    const char* WaveId = "WAVE";
    uint16_t FormatTag = 1;
    uint16_t Channels = 2;
    uint16_t BitsPerSample = 16;
};

Bytes HeaderOnly(const HeaderFields& form) {
    Bytes out;
    out.insert(out.end(), form.RiffId, form.RiffId + 4);
    PutU32(out, form.RiffSize);
    out.insert(out.end(), form.WaveId, form.WaveId + 4);
    PutId(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, form.FormatTag);
    PutU16(out, form.Channels);
    PutU32(out, 44'100);
    PutU32(out, 44'100u * form.Channels * form.BitsPerSample / 8);
    PutU16(out, static_cast<uint16_t>(form.Channels * form.BitsPerSample / 8));
    PutU16(out, form.BitsPerSample);
    PutId(out, "data");
    PutU32(out, 64);
    out.insert(out.end(), 64, 0x11);
    return out;
}

// The header up to the format, then a chunk that declares `size` bytes.
Bytes ChunkAfterFormat(const char (&id)[5], uint32_t size) {
    Bytes out = HeaderOnly({});
    out.resize(36);
    PutId(out, id);
    PutU32(out, size);
    out.insert(out.end(), 16, 0x22);
    return out;
}

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Runs `act` on the first modal message box that appears; other modal windows are left alone.
void OnNextMessageBox(std::function<void(QMessageBox*)> act) {
    auto poll = std::make_shared<std::function<void(int)>>();
    *poll = [act, poll](int triesLeft) {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            act(box);
            *poll = nullptr;
        } else if (triesLeft > 0) {
            QTimer::singleShot(10, [poll, triesLeft] {
                if (*poll)
                    (*poll)(triesLeft - 1);
            });
        } else {
            *poll = nullptr;
        }
    };
    QTimer::singleShot(0, [poll] { (*poll)(500); });
}

class UserErrorsTest : public ::testing::Test {
protected:
    UserErrorsTest() {
        // One configuration for the whole process (alsa-lib reads it once): a card that records
        // what it plays and a card whose device is missing.
        UseAlsaConfig(TestHome() + "/asound.conf",
                      {{"testcard", "Test Card", TestHome() + "/card.raw"}});
        std::ofstream(TestHome() + "/asound.conf", std::ios::app)
            << "pcm.brokencard { type file; slave.pcm \"nosuchpcm\"; file \"/dev/null\"; "
               "hint { show on; description \"Broken Card\" } }\n";
        DiskAccess disk;
        disk.FreeSpace = [this](const std::string&) {
            return freeSpace;
        };
        window = std::make_unique<MainWindow>(prefs, std::vector<std::string>{},
                                              TestServices(answers.Chooser(), std::move(disk)));
        ClearErrors();
    }
    ~UserErrorsTest() override { window.reset(); }

    std::string Wav(const std::string& name, uint32_t bytes, uint32_t seed) {
        WriteWav(dir.File(name), {}, bytes, seed);
        return dir.File(name);
    }

    // The Open command with `names` chosen in its dialog.
    void Open(const std::vector<std::string>& names) {
        answers.Open = [names](QFileDialog&) {
            return names;
        };
        Child<QAction>(*window, "ActionOpen")->trigger();
    }

    // Save All with `output` chosen in its dialog (the user agreed to replace it if it exists).
    void Save(const std::string& output) {
        answers.Save = [output](QFileDialog&) {
            return output;
        };
        Child<QAction>(*window, "ActionSaveTracks")->trigger();
    }

    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (int row = 0; row < Child<TrackView>(*window, "lstTracks")->model()->rowCount(); ++row)
            titles.push_back(Child<TrackView>(*window, "lstTracks")
                                 ->model()
                                 ->index(row, 0)
                                 .data()
                                 .toString()
                                 .toStdString());
        return titles;
    }

    // Every file of the folder with its bytes, to show that nothing changed.
    // A file of gigabytes (sparse) is told by its size.
    std::vector<std::pair<std::string, Bytes>> Folder() const {
        std::vector<std::pair<std::string, Bytes>> files;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            if (entry.is_regular_file())
                files.emplace_back(entry.path().filename().string(),
                                   entry.file_size() < (uintmax_t{1} << 26)
                                       ? ReadFileBytes(entry.path().string())
                                       : Text(std::to_string(entry.file_size())));
        std::sort(files.begin(), files.end());
        return files;
    }

    // The Preview command, then Play in its dialog on the device named `device`; `then` looks
    // at the dialog before it is closed.
    void PreviewAndPlay(const std::string& device,
                        const std::function<void(PreviewDialog&)>& then) {
        // The ALSA name of the device shown as `device`, as the preferences store it.
        window->Devices()->RefreshDevices();
        prefs.PlaybackName = window->Devices()->StoredDevice(device);
        ASSERT_NE(prefs.PlaybackName, device) << device << " is not listed";
        bool shown = false;
        OnNextModal([&](QWidget* modal) {
            auto* preview = qobject_cast<PreviewDialog*>(modal);
            ASSERT_NE(preview, nullptr);
            shown = true;
            Child<QAction>(*preview, "ActionPlay")->trigger();
            then(*preview);
            preview->close();
        });
        Child<QAction>(*window, "ActionPreviewTracks")->trigger();
        EXPECT_TRUE(shown);
    }

    TempDir dir;
    int64_t freeSpace = int64_t{1} << 40;
    Preferences prefs;
    // Answers the window's file dialogs; declared before the window, which uses it to its end.
    testing_support::FileAnswers answers;
    std::unique_ptr<MainWindow> window;
};

TEST_F(UserErrorsTest, OpenRefusalsNameTheFileAndTheReason) {
    const std::string good = Wav("good.wav", Second / 10, 1);
    const std::string after = Wav("after.wav", Second / 10, 2);
    const std::string longName = dir.File(std::string(260 - dir.Path().string().size(), 'n'));
    struct Case {
        std::string Name;
        std::optional<Bytes> Content; // nullopt: no such file
        std::string Message;
    };
    fs::create_directory(dir.File("folder.wav"));
    // A refusal that joining every format lifts says what the file is and how to join it, on
    // the line after the message.
    const auto lifted = [](const std::string& kind) {
        return "\nIt is " + kind +
               ". Turn on \"Join every uncompressed WAV format\" in Preferences to join such a "
               "file.";
    };
    const std::vector<Case> cases = {
        {"missing.wav", std::nullopt,
         "Cannot open file \"" + dir.File("missing.wav") + "\". No such file or directory."},
        {"folder.wav", std::nullopt,
         "Cannot open file \"" + dir.File("folder.wav") + "\". Is a directory."},
        // Refusals whose message names no file say which file on a second line.
        {"notes.wav", Text("hello, this is not a recording"),
         "WAV Header error: RIFF expected, HELL found.\n" + dir.File("notes.wav")},
        {"rifx.wav", HeaderOnly({.RiffId = "RIFX"}),
         "WAV Header error: RIFF expected, RIFX found.\n" + dir.File("rifx.wav")},
        {"movie.wav", HeaderOnly({.WaveId = "AVI "}),
         "WAV Header error: WAVE expected, AVI  found.\n" + dir.File("movie.wav")},
        {"empty.wav", Bytes{},
         "WAV Header error: RIFF expected, \\0\\0\\0\\0 found.\n" + dir.File("empty.wav")},
        {"list.wav", ChunkAfterFormat("LIST", 0x8000'0000u),
         "Range check error.\n" + dir.File("list.wav")},
        {"8bit.wav", HeaderOnly({.BitsPerSample = 8}),
         "Wave file is 8-bit format. It should be 16-bit format." + lifted("an 8-bit WAV file") +
             "\n" + dir.File("8bit.wav")},
        {"float.wav", HeaderOnly({.FormatTag = 3, .BitsPerSample = 32}),
         "WAV file must be Windows PCM format." + lifted("a 32-bit float WAV file") + "\n" +
             dir.File("float.wav")},
        {"huge.wav", HeaderOnly({.RiffSize = 0x8000'0000u}),
         "WAV file must be smaller than 2Gb." + lifted("a 16-bit WAV file") + "\n" +
             dir.File("huge.wav")},
        {"mono.wav", MakeWav({.channels = 1}, PatternAudio(64)),
         "mono.wav is a Mono WAV file. It should be Stereo like the other files."},
        {fs::path(longName).filename().string(), MakeWav({}, PatternAudio(64)),
         "The path of \"" + longName +
             "\" is too long: a track's path can be at most 255 bytes long."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string bad = dir.File(c.Name);
        if (c.Content)
            WriteFileBytes(bad, *c.Content);
        // Past 2 GB in truth (sparse), not only by its header.
        if (c.Name == std::string("huge.wav"))
            fs::resize_file(bad, uint64_t{0x8000'0000u} + 8);
        const auto before = Folder();
        Child<QAction>(*window, "ActionNew")->trigger();
        ClearErrors();

        Open({good, bad, after});

        EXPECT_EQ(CapturedErrors(), std::vector<std::string>{c.Message});
        EXPECT_EQ(Titles(), std::vector<std::string>{good}) << "the batch ends at the refusal";
        EXPECT_EQ(Folder(), before) << "opening changes no file";
        if (c.Content)
            fs::remove(bad);
    }
}

TEST_F(UserErrorsTest, TheSixtyFifthFileIsRefused) {
    const std::string track = Wav("track.wav", 4, 1);
    Open(std::vector<std::string>(65, track));
    EXPECT_EQ(CapturedErrors(),
              std::vector<std::string>{"The track list is full: at most 64 tracks can be joined.\n"
                                       "Turn on \"Join every uncompressed WAV format\" in "
                                       "Preferences to join up to 999 tracks."});
    EXPECT_EQ(Child<TrackView>(*window, "lstTracks")->model()->rowCount(), 64);
}

TEST_F(UserErrorsTest, SaveRefusalsLeaveTheChosenFileAndTheSourcesAlone) {
    const std::string a = Wav("a.wav", Second, 1);
    const std::string b = Wav("b.wav", Second, 2);
    const std::string output = dir.File("out.wav");
    WriteFileBytes(output, Text("the user's earlier file"));
    Open({a, b});
    ASSERT_EQ(Titles(), (std::vector<std::string>{a, b}));
    const auto before = Folder();

    struct Case {
        std::string What;
        std::function<void()> Arrange;
        std::string Output;
        std::string Message;
    };
    const std::vector<Case> cases = {
        {"no room", [&] { freeSpace = 2 * Second + 2'000'000; }, output,
         "There is not enough free disk space to save the file."},
        {"output is a source", [] {}, b,
         "The output file cannot be one of the tracks being joined."},
        {"folder gone", [] {}, dir.File("gone/out.wav"),
         "Cannot create file \"" + dir.File("gone/out.wav") + "\". No such file or directory."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ClearErrors();
        freeSpace = int64_t{1} << 40;
        c.Arrange();
        Save(c.Output);
        EXPECT_EQ(CapturedErrors(), std::vector<std::string>{c.Message});
        EXPECT_EQ(Folder(), before);
        EXPECT_TRUE(window->isEnabled());
        EXPECT_FALSE(JoinDialog()->isVisible());
    }

    // Over 2 GB: a third track whose header announces nearly 2 GB of audio.
    Bytes bigHeader = HeaderOnly({.RiffSize = 2'147'483'000u});
    const uint32_t bigSize = 2'147'483'000u - 36;
    for (int i = 0; i < 4; ++i)
        bigHeader[40 + i] = static_cast<uint8_t>(bigSize >> (8 * i));
    WriteFileBytes(dir.File("big.wav"), bigHeader);
    // It holds what it announces (sparse): a header past the file's end is not audio.
    fs::resize_file(dir.File("big.wav"), 44 + bigSize);
    Open({dir.File("big.wav")});
    ASSERT_EQ(Titles().size(), 3u);
    const auto withBig = Folder();
    ClearErrors();
    Save(output);
    EXPECT_EQ(CapturedErrors(),
              std::vector<std::string>{"The total WAV file size cannot be larger than 2Gb."});
    EXPECT_EQ(Folder(), withBig);

    // The first track is gone since it was listed: its header cannot be read.
    Child<QAction>(*window, "ActionNew")->trigger();
    Open({a, b});
    ASSERT_EQ(Titles(), (std::vector<std::string>{a, b}));
    fs::rename(a, dir.File("moved.wav"));
    const auto moved = Folder();
    ClearErrors();
    Save(output);
    EXPECT_EQ(CapturedErrors(), std::vector<std::string>{"Cannot open file \"" + a +
                                                         "\". No such file or directory."});
    EXPECT_EQ(Folder(), moved);
}

TEST_F(UserErrorsTest, ReplacingAFileNeedsTheUsersConsent) {
    const std::string a = Wav("a.wav", Second / 10, 1);
    Open({a});
    const std::string output = dir.File("out.wav");
    WriteFileBytes(output, Text("keep me"));

    // The real save dialog: the user names the existing file, answers No to the question, then
    // cancels the dialog.
    QString question;
    OnNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        OnNextMessageBox([&](QMessageBox* box) {
            question = box->text();
            box->button(QMessageBox::No)->click();
        });
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("out.wav");
        static_cast<QDialog*>(dialog)->accept(); // Save pressed
        EXPECT_TRUE(dialog->isVisible()) << "No keeps the dialog open";
        dialog->reject();
    });
    Child<QAction>(*window, "ActionSaveTracks")->trigger();

    EXPECT_TRUE(question.contains("out.wav")) << question.toStdString();
    EXPECT_EQ(CapturedErrors(), std::vector<std::string>{});
    EXPECT_EQ(ReadFileBytes(output), Text("keep me"));
    EXPECT_FALSE(JoinDialog()->isVisible());
}

TEST_F(UserErrorsTest, FailuresDuringTheJoinLoseNothingNotYetSafelyJoined) {
    struct Case {
        std::string What;
        std::function<void(const std::string& second)> Spoil;
        std::string Output;
        std::function<std::string(const std::string& second)> Message;
    };
    const std::vector<Case> cases = {
        {"second source gone", [](const std::string& second) { fs::remove(second); }, "out.wav",
         [](const std::string& second) {
             return "Cannot open file \"" + second + "\". No such file or directory.";
         }},
        {"second source replaced by text",
         [](const std::string& second) { WriteFileBytes(second, Text("not a wave at all")); },
         "out.wav",
         [](const std::string& second) {
             return second + " has changed since it was opened. Open it again.";
         }},
        {"disk full", [](const std::string&) {}, "/dev/full",
         [](const std::string&) {
             return "Error writing file.\n/dev/full: No space left on device";
         }},
    };
    for (const bool deleteFiles : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.What + (deleteFiles ? ", deleting sources" : ""));
            if (c.Output == "/dev/full" && !fs::exists("/dev/full"))
                continue;
            Child<QAction>(*window, "ActionNew")->trigger();
            const std::string first = Wav("first.wav", Second, 1);
            const std::string second = Wav("second.wav", Second, 2);
            const Bytes firstFile = ReadFileBytes(first);
            const Bytes firstAudio(firstFile.begin() + 44, firstFile.end());
            Open({first, second});
            c.Spoil(second);
            const std::optional<Bytes> secondFile =
                fs::exists(second) ? std::optional(ReadFileBytes(second)) : std::nullopt;
            prefs.DeleteFiles = deleteFiles;
            ClearErrors();

            const std::string output = c.Output == "/dev/full" ? c.Output : dir.File(c.Output);
            Save(output);

            // A device is no place for the only copy of what deleted sources held.
            const std::string message =
                deleteFiles && output == "/dev/full"
                    ? "The sources cannot be deleted when the joined file goes to a pipe or a "
                      "device."
                    : c.Message(second);
            EXPECT_EQ(CapturedErrors(), std::vector<std::string>{message});
            EXPECT_TRUE(window->isEnabled());
            if (output == "/dev/full") {
                // Nothing reached a disk, so nothing may be deleted.
                EXPECT_EQ(ReadFileBytes(first), firstFile);
            } else if (c.What.starts_with("second source")) {
                // Every source is read again before anything is written.
                EXPECT_FALSE(fs::exists(output));
                EXPECT_EQ(ReadFileBytes(first), firstFile);
            } else {
                // The first track was joined: the output is a valid WAV file of it, and a source
                // goes only once its audio is in the output.
                EXPECT_EQ(ReadFileBytes(output), MakeWav({}, firstAudio));
                EXPECT_EQ(fs::exists(first), !deleteFiles);
                fs::remove(output);
            }
            if (secondFile) {
                EXPECT_EQ(ReadFileBytes(second), *secondFile) << "not joined, so kept";
            }
            fs::remove(first);
            fs::remove(second);
        }
    }
}

TEST_F(UserErrorsTest, PreviewReportsUnreadableTracksAndDeviceFailures) {
    const std::string track = Wav("track.wav", Second, 1);
    Open({track});
    struct Case {
        std::string What;
        std::optional<Bytes> Content; // nullopt: the file is gone
        std::string Message;
    };
    const std::vector<Case> cases = {
        {"gone", std::nullopt, "Cannot open file \"" + track + "\". No such file or directory."},
        {"not a wave", Text("plain text, not sound"), "Error: invalid WAV header."},
        {"three channels", HeaderOnly({.Channels = 3}), "Error: WAV file must be 1 or 2 channels."},
        {"8 bits", HeaderOnly({.BitsPerSample = 8}), "Error: WAV file must be 16-bit format."},
        {"float", HeaderOnly({.FormatTag = 3, .BitsPerSample = 32}),
         "WAV file must be Windows PCM format."},
        {"over 2 GB", HeaderOnly({.RiffSize = 0x8000'0000u}), "WAV file must be smaller than 2Gb."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        fs::remove(track);
        if (c.Content)
            WriteFileBytes(track, *c.Content);
        // Past 2 GB in truth (sparse), not only by its header.
        if (c.What == std::string("over 2 GB"))
            fs::resize_file(track, uint64_t{0x8000'0000u} + 8);
        ClearErrors();
        PreviewAndPlay("Test Card", [&](PreviewDialog& preview) {
            EXPECT_EQ(CapturedErrors(), std::vector<std::string>{c.Message});
            EXPECT_FALSE(preview.Player()->IsPlaying());
            EXPECT_TRUE(Child<QAction>(preview, "ActionPlay")->isEnabled())
                << "the user can try again";
        });
        if (c.Content && c.What != std::string("over 2 GB")) {
            EXPECT_EQ(ReadFileBytes(track), *c.Content) << "previewing only reads";
        }
    }

    // A device that cannot be opened: a plain message with the step that failed.
    WriteWav(track, {}, Second, 1);
    std::string message;
    OnNextMessageBox([&](QMessageBox* box) {
        message = box->text().toStdString();
        box->button(QMessageBox::Ok)->click();
    });
    ClearErrors();
    PreviewAndPlay("Broken Card", [](PreviewDialog&) {});
    EXPECT_EQ(message, "No device driver present\r\nOpening wave device\n\nThe playback device "
                       "\"Broken Card\" cannot be used. Choose another in Options > Preferences > "
                       "Settings.");
    EXPECT_EQ(CapturedErrors(), std::vector<std::string>{});
}

} // namespace
