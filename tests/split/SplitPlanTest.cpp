// The split's plan: times as the user types them, the pieces at markers and at a CUE sheet,
// the CD snap and the piece names; and the CUE sheet reader it builds on.

#include "split/SplitPlan.h"
#include "join/CueSheet.h"
#include "join/TrackMarkers.h"
#include "platform/Exception.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Tests the split's planning functions directly, without running the program. User-typed times
// become sample frames or nothing. Markers, set frames, fixed lengths or a CUE sheet become
// SplitPiece ranges of first frame, end frame, title and path, which can then be snapped to CD
// frames, named from a template and checked against the disk. Each refusal is compared by its full
// message text through MessageOf, where an empty string means nothing was thrown. Note, Label and
// Region build the raw adtl note bodies that the marker cases feed in.
TEST(SplitPlanTest, TimesInEveryFormAndTheOnesRefused) {
    struct Case {
        const char* text;
        uint32_t rate;
        std::optional<uint64_t> frames;
    };
    // Worked examples: "2.5s" at 48000 Hz is 120000 frames, and a bare "12" at 8000 Hz counts as
    // seconds, giving 96000. "0:00:00.0000227" at 44100 Hz is 1.001 frames, which rounds to 1.
    // Seconds and minutes after the first part must stay below 60, and a 20-digit count is
    // refused.
    const Case cases[] = {
        {"=0", 44100, 0},
        {"=123457", 44100, 123457},
        {"90s", 44100, 90 * 44100},
        {"2.5s", 48000, 120000},
        {"30:00", 44100, 1800 * 44100},
        {"1:00:00", 48000, 3600 * 48000},
        {"1:02:03.250", 1000, 3723250},
        {"90:00", 1000, 5'400'000},    // the first part may pass 59
        {"0:00:00.0000227", 44100, 1}, // rounded to the nearest frame
        {"12", 8000, 96000},
        {"", 44100, std::nullopt},
        {"1:60", 44100, std::nullopt},
        {"1:00:60", 44100, std::nullopt},
        {"1:1:1:1", 44100, std::nullopt},
        {"-5s", 44100, std::nullopt},
        {"=12a", 44100, std::nullopt},
        {"1.2.3", 44100, std::nullopt},
        {"s", 44100, std::nullopt},
        {"99999999999999999999", 44100, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseSplitTime(c.text, c.rate), c.frames) << c.text;
    // 44099 frames at 44100 Hz is 0.99998 s and shows as 0.999, so the text truncates to the
    // millisecond rather than rounding up to 1.000.
    EXPECT_EQ(SplitTimeText(3723250, 1000), "1:02:03.250");
    EXPECT_EQ(SplitTimeText(44099, 44100), "0:00:00.999");
}

// The id parameter is a five-char literal, so only its four letters are copied and the terminating
// null is dropped; cueId ties the note to a cue point.
SourceNote Note(const char (&id)[5], uint32_t cueId, std::vector<uint8_t> rest) {
    return {
        {uint8_t(id[0]), uint8_t(id[1]), uint8_t(id[2]), uint8_t(id[3])}, cueId, std::move(rest)};
}

// A labl body after its cue id is the text with a terminating null, which this appends.
std::vector<uint8_t> Label(const std::string& text) {
    std::vector<uint8_t> rest(text.begin(), text.end());
    rest.push_back(0);
    return rest;
}

// An ltxt body after its cue id: the region's length in sample frames (little-endian), the purpose
// id "rgn ", then eight zero bytes for country, language, dialect and code page.
std::vector<uint8_t> Region(uint32_t frames) {
    return {uint8_t(frames),
            uint8_t(frames >> 8),
            uint8_t(frames >> 16),
            uint8_t(frames >> 24),
            'r',
            'g',
            'n',
            ' ',
            0,
            0,
            0,
            0,
            0,
            0,
            0,
            0};
}

TEST(SplitPlanTest, CuePointsStartPiecesAndRegionsEndThem) {
    SourceMarkers markers;
    // Out of order, two at one frame, one at the very end, one region ending before the next
    // point and one running past it.
    markers.Cues = {{7, 600}, {3, 100}, {4, 100}, {5, 1000}, {6, 1000 + 500}};
    // Cues 3 and 4 share frame 100, and only the first, labelled "first", starts a piece; "second"
    // is never used. Cue 3's region of 300 ends at 400, before the point at 600, so frames 400 to
    // 600 fall in no piece. Cue 6 at 1500 is the audio's end and starts nothing.
    markers.Notes = {Note("labl", 3, Label("first")), Note("labl", 4, Label("second")),
                     Note("ltxt", 3, Region(300)), Note("labl", 7, Label("middle")),
                     Note("ltxt", 7, Region(5000))};
    const std::vector<SplitPiece> pieces = PiecesAtMarkers(markers, 1500, "x.wav");
    const std::vector<SplitPiece> expected = {
        {0, 400, "first", {}},     // the audio before the first point goes with it
        {600, 1000, "middle", {}}, // its region runs past the next point
        {1000, 1500, "", {}},
    };
    EXPECT_EQ(pieces, expected);

    // Frame 1501 is one past the 1500 frames, whereas a point at exactly 1500 was accepted above.
    markers.Cues.push_back({9, 1501});
    EXPECT_EQ(MessageOf([&] { PiecesAtMarkers(markers, 1500, "/m/x.wav"); }),
              "Marker 9 of /m/x.wav lies past the end of its audio.");
    EXPECT_EQ(MessageOf([&] { PiecesAtMarkers({}, 1500, "/m/x.wav"); }),
              "/m/x.wav has no markers to split at.");
}

TEST(SplitPlanTest, SetTimesAndFixedLengths) {
    // The third argument is the rate used for messages: at 10 Hz, frame 40 shows as 0:00:04.000.
    // PiecesEvery leaves the remainder as a shorter last piece, 30 to 40.
    EXPECT_EQ(PiecesAtFrames({10, 25}, 40, 10),
              (std::vector<SplitPiece>{{0, 10, {}, {}}, {10, 25, {}, {}}, {25, 40, {}, {}}}));
    EXPECT_EQ(PiecesEvery(15, 40),
              (std::vector<SplitPiece>{{0, 15, {}, {}}, {15, 30, {}, {}}, {30, 40, {}, {}}}));
    // A split at the audio's last frame count lies on its end, not inside it, so it is refused.
    EXPECT_EQ(MessageOf([] {
                  PiecesAtFrames({10, 40}, 40, 10);
              }),
              "The split at 0:00:04.000 does not lie inside the audio, which lasts 0:00:04.000.");
    // The second split, at frame 10, is the one named, because it is not past 20.
    EXPECT_EQ(MessageOf([] {
                  PiecesAtFrames({20, 10}, 40, 10);
              }),
              "The split at 0:00:01.000 does not come after the one before it.");
}

TEST(SplitPlanTest, ACueSheetSplitsAtItsFramesOrAtTheFilesMarkersThatAgree) {
    // The sheet uses CRLF endings, a quoted title that keeps its comma and trailing space, an
    // unquoted title, and a folder in the FILE name.
    const std::string text = "REM written by hand\r\n"
                             "FILE \"dir/take.wav\" WAVE\r\n"
                             "  TRACK 01 AUDIO\r\n"
                             "    TITLE \"Intro, \"\r\n"
                             "    INDEX 01 00:00:00\r\n"
                             "  TRACK 02 AUDIO\r\n"
                             "    TITLE Song\r\n"
                             "    INDEX 00 00:01:00\r\n"
                             "    INDEX 01 00:02:01\r\n";
    const CueSheetContents sheet = ReadCueSheet(text, "t.cue");
    ASSERT_EQ(sheet.Tracks.size(), 2u);
    EXPECT_EQ(sheet.Tracks[0].Title, "Intro, ");
    EXPECT_EQ(sheet.Tracks[1].Title, "Song");
    EXPECT_TRUE(sheet.Tracks[1].HasPregap);
    // Start is counted in CD frames of 1/75 s: 00:02:01 is 2 × 75 + 1 = 151. At 48000 Hz that is
    // 151 × 640 = 96640 samples, and INDEX 00 does not start a piece.
    EXPECT_EQ(sheet.Tracks[1].Start, 2 * 75 + 1u);

    // 00:02:01 at 48 kHz is 96,640 sample frames: the pregap goes with the first piece.
    const CueSheetSplit bySheet =
        PiecesAtCueSheet(sheet, "t.cue", "/a/take.wav", 48000, 200000, {});
    EXPECT_EQ(bySheet.Pieces,
              (std::vector<SplitPiece>{{0, 96640, "Intro, ", {}}, {96640, 200000, "Song", {}}}));
    EXPECT_EQ(bySheet.MarkerStarts, 0);
    // A point of the file within a CD frame (640 samples) of it gives the exact frame.
    SourceMarkers markers;
    // Point 3 at 96700 lies 60 samples from 96640 and point 2 at 97000 lies 360 away; both are
    // within 640, and the nearer one is expected.
    markers.Cues = {{1, 0}, {2, 97000}, {3, 96700}};
    const CueSheetSplit byMarkers =
        PiecesAtCueSheet(sheet, "t.cue", "/a/take.wav", 48000, 200000, markers);
    EXPECT_EQ(byMarkers.Pieces[1].FirstFrame, 96700u);
    EXPECT_EQ(byMarkers.MarkerStarts, 1);

    // Only the base names are compared: "/a/take.wav" matched "dir/take.wav" above, while
    // other.wav does not.
    EXPECT_EQ(
        MessageOf([&] { PiecesAtCueSheet(sheet, "t.cue", "/a/other.wav", 48000, 200000, {}); }),
        "t.cue names \"dir/take.wav\", not other.wav.");
    EXPECT_EQ(MessageOf([&] { PiecesAtCueSheet(sheet, "t.cue", "take.wav", 48000, 90000, {}); }),
              "t.cue, line 6: track 2 starts at 0:00:02.013, after the end of the audio "
              "(0:00:01.875).");
}

TEST(SplitPlanTest, AMalformedSheetIsRefusedNamingItsLine) {
    const std::string head = "FILE \"a.wav\" WAVE\n  TRACK 01 AUDIO\n";
    struct Case {
        std::string text;
        const char* message;
    };
    // Times take the form mm:ss:ff with seconds below 60 and frames below 75. A track lacking
    // INDEX 01 is reported at its own TRACK line.
    const Case cases[] = {
        {"", "s.cue, line 1: the sheet holds no TRACK."},
        {"TRACK 01 AUDIO\n", "s.cue, line 1: TRACK comes before any FILE."},
        {head + "    INDEX 01 00:61:00\n",
         "s.cue, line 3: \"00:61:00\" is no time of the form mm:ss:ff."},
        {head + "    INDEX 01 00:00:75\n",
         "s.cue, line 3: \"00:00:75\" is no time of the form mm:ss:ff."},
        {head + "    TITLE \"open\n", "s.cue, line 3: a double quote is not closed."},
        {head + "  TRACK 02 AUDIO\n    INDEX 01 00:01:00\n",
         "s.cue, line 2: track 1 has no INDEX 01."},
        {head + "    INDEX 01 00:05:00\n  TRACK 02 AUDIO\n    INDEX 01 00:04:00\n",
         "s.cue, line 5: INDEX 01 of track 2 lies before the track before it."},
        {head + "    INDEX 01 00:00:00\n    INDEX 01 00:01:00\n",
         "s.cue, line 4: track 1 has a second INDEX 01."},
        {head + "    INDEX 01\n", "s.cue, line 3: INDEX needs a number and a time."},
        {head + "    INDEX 01 00:00:00\n    INDEX 00 00:01:00\n",
         "s.cue, line 4: INDEX 00 of track 1 lies after its INDEX 01."},
        {"FILE \"a.wav\" WAVE\n  TRACK 100 AUDIO\n",
         "s.cue, line 2: TRACK needs a number from 1 to 99."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageOf([&] { ReadCueSheet(c.text, "s.cue"); }), c.message) << c.text;
}

TEST(SplitPlanTest, TheSheetThatTheJoinWritesReadsBack) {
    // At 44100 Hz a CD frame is 588 samples, so the second span's 44100-sample pregap reads back
    // as 75 CD frames and its start at 88200 reads back as 150. The FILE entry keeps only the base
    // name, and double quotes in a title come back as single quotes.
    const std::vector<TrackSpan> spans = {{"one", 0, 0, 44100}, {"two \"2\"", 44100, 88200, 1000}};
    const CueSheetContents sheet = ReadCueSheet(CueSheetText("/x/j.wav", spans, 44100), "j.cue");
    EXPECT_EQ(sheet.Files, std::vector<std::string>{"j.wav"});
    ASSERT_EQ(sheet.Tracks.size(), 2u);
    EXPECT_EQ(sheet.Tracks[1].Title, "two '2'");
    EXPECT_EQ(sheet.Tracks[1].Pregap, 75u);
    EXPECT_EQ(sheet.Tracks[1].Start, 150u);
}

TEST(SplitPlanTest, CdFramesSnapTheSplitsAndOnlyCdAudioIsTaken) {
    // CD frames are 588 samples. 1000/588 ≈ 1.7 goes to 2 × 588 = 1176, and 2000/588 ≈ 3.4 goes to
    // 3 × 588 = 1764, the nearest boundaries. The end at 2001 is the audio's end and stays.
    std::vector<SplitPiece> pieces = {
        {0, 1000, {}, {}}, {1000, 2000, {}, {}}, {2000, 2001, {}, {}}};
    SnapToCdFrames(pieces, 2001);
    EXPECT_EQ(pieces, (std::vector<SplitPiece>{
                          {0, 1176, {}, {}}, {1176, 1764, {}, {}}, {1764, 2001, {}, {}}}));
    // 100 and 200 are both nearer CD frame 0 than frame 1 at 588, so two splits would land at 0 s.
    std::vector<SplitPiece> close = {{0, 100, {}, {}}, {100, 200, {}, {}}, {200, 5000, {}, {}}};
    EXPECT_EQ(MessageOf([&] { SnapToCdFrames(close, 5000); }),
              "Two splits fall on one CD frame at 0:00:00.000.");

    WaveFormat cd{1, SampleKind::Integer, 16, 16, 2, 0, 44100, 176400, 4};
    EXPECT_EQ(MessageOf([&] { CheckCdAudio(cd, "/c.wav"); }), "");
    WaveFormat other = cd;
    // Changing the rate alone is enough for the format to be refused.
    other.SampleRate = 48000;
    EXPECT_EQ(MessageOf([&] { CheckCdAudio(other, "/c.wav"); }),
              "/c.wav is not CD audio (44,100 Hz, 16-bit, stereo).");
}

TEST(SplitPlanTest, NamesFromTheTemplate) {
    struct Case {
        const char* nameTemplate;
        size_t number;
        size_t count;
        const char* title;
        const char* name;
    };
    // %n is zero-padded to the digit count of count: 3 of 12 gives 03, 7 of 100 gives 007. %f is
    // the source's name without its extension. A slash, a tab or a leading dot in the title become
    // underscores, and %% gives one %.
    const Case cases[] = {
        {"%f-%n.wav", 3, 8, "", "Take 1-3.wav"},
        {"%f-%n.wav", 3, 12, "", "Take 1-03.wav"},
        {"%n - %t.wav", 7, 100, "AC/DC\tlive", "007 - AC_DC_live.wav"},
        {"%t.wav", 1, 1, ".hidden", "_hidden.wav"},
        {"100%%-%n.wav", 1, 2, "", "100%-1.wav"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PieceName(c.nameTemplate, c.number, c.count, c.title, "/rec/Take 1.WAV"), c.name);
    EXPECT_EQ(MessageOf([] { PieceName("%x.wav", 1, 1, "", "a.wav"); }),
              "The name template \"%x.wav\" holds a % that is not %n, %t, %f or %%.");
    EXPECT_EQ(MessageOf([] { PieceName("sub/%n.wav", 1, 1, "", "a.wav"); }),
              "The name template \"sub/%n.wav\" must give a file name, not a path.");

    // A single untitled piece is enough to fall back to the file-and-number template.
    EXPECT_EQ(DefaultNameTemplate({{0, 1, "a", {}}, {1, 2, "b", {}}}), "%n - %t.wav");
    EXPECT_EQ(DefaultNameTemplate({{0, 1, "a", {}}, {1, 2, "", {}}}), "%f-%n.wav");
}

TEST(SplitPlanTest, PlacesAreCheckedBeforeAnythingIsWritten) {
    TempDir dir;
    WriteFileBytes(dir.File("src.wav"), {1});
    WriteFileBytes(dir.File("there.wav"), {2});
    // Each piece gets a frame range of 0 to 1 and a path in the temp folder; only the paths matter
    // to CheckPiecePlaces.
    const auto check = [&](std::vector<std::string> names, bool replace) {
        std::vector<SplitPiece> pieces;
        for (const std::string& name : names)
            pieces.push_back({0, 1, {}, dir.File(name)});
        return MessageOf([&] { CheckPiecePlaces(pieces, dir.File("src.wav"), replace); });
    };
    EXPECT_EQ(check({"a.wav", "b.wav"}, false), "");
    EXPECT_EQ(check({"a.wav", "a.wav"}, false),
              "Two pieces would be named " + dir.File("a.wav") + ".");
    EXPECT_EQ(check({"there.wav"}, false), dir.File("there.wav") + " exists already.");
    EXPECT_EQ(check({"there.wav"}, true), "");
    // Even with replace allowed, a piece may not overwrite the source being split.
    EXPECT_EQ(check({"src.wav"}, true),
              "A piece cannot be the file being split: " + dir.File("src.wav") + ".");
    // A piece whose folder does not exist fails with a "Cannot create file" message, so the check
    // reaches file creation itself.
    EXPECT_NE(check({"no-folder/a.wav"}, false).find("Cannot create file"), std::string::npos);
}

} // namespace
