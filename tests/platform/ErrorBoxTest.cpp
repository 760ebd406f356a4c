/*
 * Tests how failures reach the user: ErrorBoxText ends a message with a period, Guarded runs a
 * callable at once and Guard wraps one for later calls, and both catch what it throws, turn it
 * into text and pass it on. The tests read that text back through CapturedErrors after
 * ClearErrors, so each starts from an empty record. The last test shows a real dialog and inspects
 * its caption, icon and buttons.
 */
#include "gui/ErrorBox.h"
#include "GuiTestSupport.h"
#include "platform/Exception.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

using testing_support::CapturedErrors;
using testing_support::ClearErrors;

TEST(ErrorBox, AddsAFinalPeriodOnlyWhenMissing) {
    EXPECT_EQ(ErrorBoxText("Soundcard playback device not found"),
              "Soundcard playback device not found.");
    EXPECT_EQ(ErrorBoxText("The total WAV file size cannot be larger than 2Gb."),
              "The total WAV file size cannot be larger than 2Gb.");
    // Empty text also lacks a final period, so it becomes a lone period.
    EXPECT_EQ(ErrorBoxText(""), ".");
}

TEST(ErrorBox, GuardShowsTheErrorAndGoesOn) {
    ClearErrors();
    bool after = false;
    Guarded([] { throw WaveError("Copying Cancelled"); });
    auto slot = Guard([](int value) {
        if (value > 1)
            throw OutOfRangeError("Range check error");
    });
    slot(1);
    // slot(1) returns normally and only slot(2) throws, so together with the Guarded call two
    // messages are captured; reaching the next line shows neither failure escaped.
    slot(2);
    after = true;
    EXPECT_TRUE(after);
    ASSERT_EQ(CapturedErrors().size(), 2u);
    EXPECT_EQ(CapturedErrors()[0], "Copying Cancelled.");
    EXPECT_EQ(CapturedErrors()[1], "Range check error.");
}

// What is not one of the program's own errors still reaches the user in words, never as a
// bare library name ("std::bad_alloc").
TEST(ErrorBox, OtherFailuresAreToldInWords) {
    ClearErrors();
    Guarded([] { throw std::bad_alloc(); });
    Guarded([] { throw std::runtime_error("Disk quota exceeded"); });
    // A thrown int is no exception class at all and still yields a message.
    Guarded([] { throw 42; });
    EXPECT_EQ(CapturedErrors(),
              (std::vector<std::string>{"There is not enough memory to do this.",
                                        "Disk quota exceeded.", "Unknown error."}));
}

// A message that names no file keeps its text; the file and the system's reason go on a second
// line. Zero bytes of a WAV id show as \0, never as raw bytes.
TEST(ErrorBox, TheFileAnErrorIsAboutGoesOnASecondLine) {
    ClearErrors();
    Guarded([] {
        FileError error("Error writing file");
        error.SetFile("/media/usb/out.wav", "No space left on device");
        throw error;
    });
    Guarded([] {
        AboutFile("/home/me/empty.wav", [] {
            // The length 44 is passed so the string keeps its four zero bytes; built from the bare
            // literal it would stop at the first zero. AboutFile adds the path on a second line,
            // here without a reason.
            throw WaveError(std::string("WAV Header error: RIFF expected, \0\0\0\0 found.", 44));
        });
    });
    Guarded([] { throw FileOpenError("Cannot open file \"/x.wav\". No such file or directory"); });
    EXPECT_EQ(CapturedErrors(),
              (std::vector<std::string>{
                  "Error writing file.\n/media/usb/out.wav: No space left on device",
                  "WAV Header error: RIFF expected, \\0\\0\\0\\0 found.\n/home/me/empty.wav",
                  "Cannot open file \"/x.wav\". No such file or directory."}));
}

TEST(ErrorBox, RealBoxHasCaptionIconAndOk) {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    // The hook receives the next modal window, records its fields and accepts it, so
    // ShowErrorDialog returns instead of waiting for a click.
    testing_support::OnNextModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = static_cast<int>(box->buttons().size());
        box->accept();
    });
    ShowErrorDialog(ErrorBoxText("Error writing file"), QString(), nullptr);
    EXPECT_EQ(caption, "Brindle");
    EXPECT_EQ(text, "Error writing file.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, 1);
}
