// Track markers and CUE sheets built from a track layout, read back with the tests' own reader.

#include "join/TrackMarkers.h"
#include "join/CueSheet.h"
#include "platform/Exception.h"

#include "MarkerReader.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Bytes in a second of the audio: 44,100 frames of 4 bytes, so with a block align of 4 each B
// bytes lay out as 44,100 frames.
constexpr uint32_t B = 176'400; // 16-bit stereo at 44.1 kHz

// Builds a list with one entry per pair, in order, each given its title, its byte size and B as
// the third argument.
TrackList ListOf(const std::vector<std::pair<std::string, int64_t>>& tracks) {
    TrackList list;
    for (const auto& [title, size] : tracks)
        list.AddTrack(title, size, B);
    return list;
}

// Only the folder and a last extension spelled .wav in any case are dropped, so "song.wave" keeps
// its dot and "twice.wav.wav" loses one .wav; each rejected UTF-8 sequence yields one U+FFFD per
// byte, as the three-byte surrogate giving three replacements shows.
TEST(TrackMarkers, LabelIsTheFileNameWithoutFolderAndExtensionInValidUtf8) {
    const std::pair<std::string, std::string> cases[] = {
        {"/home/pat/Concert/01 Intro.wav", "01 Intro"},
        {"Take 2.WAV", "Take 2"},
        {"/a/b.c/track.Wav", "track"},
        {"song.wave", "song.wave"},
        {"twice.wav.wav", "twice.wav"},
        {"/music/.wav", ""},
        {"/music/noext", "noext"},
        {"/m/Café \"live\".wav", "Café \"live\""},
        {"\xFF"
         "ab.wav",
         "\uFFFD"
         "ab"},                                       // not UTF-8 at all (Latin-1 from old disks)
        {"caf\xE9.wav", "caf\uFFFD"},                 // Latin-1 é
        {"x\xC0\xAF.wav", "x\uFFFD\uFFFD"},           // overlong "/"
        {"x\xED\xA0\x80.wav", "x\uFFFD\uFFFD\uFFFD"}, // a lone surrogate
        {"x\xF4\x90\x80\x80.wav", "x\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"end\xC3", "end\uFFFD"},                               // cut in the middle of a character
        {"\xF0\x9F\x8E\xB5 tune.wav", "\xF0\x9F\x8E\xB5 tune"},
    };
    for (const auto& [title, label] : cases)
        EXPECT_EQ(TrackLabel(title), label) << title;
}

TEST(TrackMarkers, LayoutCountsWholeFramesAndTheGapBeforeEveryTrackButTheFirst) {
    // The second track is damaged: 2 bytes past its last whole frame of 4.
    const TrackList list = ListOf({{"/d/a.wav", 10 * B}, {"/d/b.wav", 5 * B + 2}, {"c", 4}});
    // The gap is passed in bytes (2 * B, two seconds) and 4 is the block align; a track's frames
    // are its whole bytes divided by it.
    const std::vector<TrackSpan> spans = TrackLayout(list, 2 * B, 4);
    ASSERT_EQ(spans.size(), 3u);
    const uint64_t second = 44'100; // frames a second
    EXPECT_EQ(spans[0].Label, "a");
    EXPECT_EQ(spans[0].GapFrame, 0u);
    EXPECT_EQ(spans[0].FirstFrame, 0u);
    EXPECT_EQ(spans[0].Frames, 10 * second);
    // Each gap begins where the track before ends, 10 s here, and the track itself starts after
    // it: 10 + 2 = 12 s.
    EXPECT_EQ(spans[1].GapFrame, 10 * second);
    EXPECT_EQ(spans[1].FirstFrame, 12 * second);
    // (5 * B + 2) / 4 = 220,500.5, rounded down to 220,500 frames or five seconds; the two stray
    // bytes shift no later track.
    EXPECT_EQ(spans[1].Frames, 5 * second);
    // 17 = 12 + 5 and 19 = 17 + 2; the 4-byte track "c" is exactly one frame.
    EXPECT_EQ(spans[2].GapFrame, 17 * second);
    EXPECT_EQ(spans[2].FirstFrame, 19 * second);
    EXPECT_EQ(spans[2].Frames, 1u);

    // With no gap, GapFrame equals FirstFrame and the third track follows straight on at 10 + 5 =
    // 15 s.
    const std::vector<TrackSpan> noGap = TrackLayout(list, 0, 4);
    EXPECT_EQ(noGap[1].GapFrame, noGap[1].FirstFrame);
    EXPECT_EQ(noGap[2].FirstFrame, 15 * second);
    // A header that lies about its block align (0) counts bytes rather than failing.
    EXPECT_EQ(TrackLayout(list, 0, 0)[1].FirstFrame, 10u * B);
}

TEST(TrackMarkers, ChunksReadBackAsCuePointsLabelsAndRegions) {
    const TrackList list =
        ListOf({{"/x/Intro.wav", 2 * B}, {"/x/Ab.wav", B}, {"/x/Évasion.wav", 3 * B}});
    // A one-second gap gives first frames at 0, 2 + 1 = 3 and 3 + 1 + 1 = 5 seconds, while the
    // lengths stay 2, 1 and 3 seconds.
    const std::vector<TrackSpan> spans = TrackLayout(list, B, 4);
    // Empty, even and odd audio, so the chunks are read back after a data chunk of each kind.
    for (const uint32_t dataSize : {0u, 6u, 7u}) { // an odd data chunk is followed by its pad
        const Bytes chunks = TrackMarkerChunks(spans, dataSize);
        Bytes file = MakeWav({}, PatternAudio(dataSize));
        file.insert(file.end(), chunks.begin(), chunks.end());
        // MakeWav's RIFF size counts only the audio, so it is rewritten little-endian, byte i of
        // riffSize into file[4 + i], to cover the appended chunks before the reader walks them.
        const uint32_t riffSize = static_cast<uint32_t>(file.size() - 8);
        for (int i = 0; i < 4; ++i)
            file[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));

        const marker_reader::WaveFile wave = marker_reader::Read(file);
        EXPECT_EQ(wave.chunkIds, (std::vector<std::string>{"fmt ", "data", "cue ", "LIST/adtl"}));
        EXPECT_EQ(wave.audio, PatternAudio(dataSize));
        ASSERT_EQ(wave.cues.size(), 3u);
        const uint32_t firsts[] = {0, 3 * 44'100, 5 * 44'100};
        const uint32_t lengths[] = {2 * 44'100, 44'100, 3 * 44'100};
        const std::string labels[] = {"Intro", "Ab", "Évasion"};
        for (uint32_t i = 0; i < 3; ++i) {
            const marker_reader::CuePoint& cue = wave.cues[i];
            EXPECT_EQ(cue.id, i + 1);
            EXPECT_EQ(cue.position, firsts[i]);
            EXPECT_EQ(cue.chunk, "data");
            // Each cue point refers to the data chunk with chunk and block starts of 0, so its
            // sample offset repeats its position.
            EXPECT_EQ(cue.chunkStart, 0u);
            EXPECT_EQ(cue.blockStart, 0u);
            EXPECT_EQ(cue.sampleOffset, firsts[i]);
            EXPECT_EQ(wave.labels.at(i + 1), labels[i]);
            EXPECT_EQ(wave.labelSizes.at(i + 1) % 2, 0u) << "labels padded to an even size";
            EXPECT_EQ(wave.regions.at(i + 1).sampleLength, lengths[i]);
            EXPECT_EQ(wave.regions.at(i + 1).purpose, "rgn ");
            // The region's remaining code fields are eight zero bytes.
            EXPECT_EQ(wave.regions.at(i + 1).codes, Bytes(8, 0));
        }
    }
}

// A CD frame is 1/75 s, 588 samples at 44,100 Hz: 44,099 / 588 = 74.998 gives frame 74, and
// minutes are not held to two digits.
TEST(CueSheet, TimesAreCdFramesRoundedDown) {
    const std::pair<uint64_t, std::string> cases[] = {
        {0, "00:00:00"},
        {587, "00:00:00"}, // 0.9986 of a CD frame
        {588, "00:00:01"}, // exactly one
        {44'099, "00:00:74"},
        {44'100, "00:01:00"},
        {59 * 44'100 + 44'099, "00:59:74"},
        {60 * 44'100, "01:00:00"},
        {100ull * 60 * 44'100, "100:00:00"}, // minutes pass 99
    };
    for (const auto& [frame, text] : cases)
        EXPECT_EQ(CueTime(frame, 44'100), text) << frame;
    // At 48,000 Hz a CD frame is 640 samples: 61 s is 01:01 and the 640 extra samples one frame.
    EXPECT_EQ(CueTime(48'000 * 61 + 640, 48'000), "01:01:01");
    // A sample rate of zero throws instead of returning a time.
    EXPECT_EQ(MessageOf([] { CueTime(1, 0); }), "Division by zero");
}

TEST(CueSheet, TextNamesTheFileAndEachTrackWithItsGap) {
    const TrackList list = ListOf({{"/x/Intro.wav", 2 * B + 17'640},
                                   {"/x/Say \"hi\".wav", B},
                                   {"/x/Line\nbreak.wav", 3 * B}});
    const std::string text =
        CueSheetText("/out/My \"Show\".wav", TrackLayout(list, 2 * B, 4), 44'100);
    EXPECT_EQ(text, "FILE \"My 'Show'.wav\" WAVE\n"
                    "  TRACK 01 AUDIO\n"
                    "    TITLE \"Intro\"\n"
                    "    INDEX 01 00:00:00\n"
                    "  TRACK 02 AUDIO\n"
                    "    TITLE \"Say 'hi'\"\n"
                    "    INDEX 00 00:02:07\n"
                    "    INDEX 01 00:04:07\n"
                    "  TRACK 03 AUDIO\n"
                    "    TITLE \"Line break\"\n"
                    "    INDEX 00 00:05:07\n"
                    "    INDEX 01 00:07:07\n");
    // Without a gap no track has an INDEX 00.
    EXPECT_EQ(CueSheetText("o.wav", TrackLayout(list, 0, 4), 44'100).find("INDEX 00"),
              std::string::npos);
}

// Only a final .wav in any case is replaced by .cue; any other name gets .cue appended.
TEST(CueSheet, NameBesideTheJoinedFile) {
    const std::pair<std::string, std::string> cases[] = {
        {"/m/concert.wav", "/m/concert.cue"},
        {"/m/concert.WAV", "/m/concert.cue"},
        {"/m/a.b.wav", "/m/a.b.cue"},
        {"/m/noext", "/m/noext.cue"},
        {"/m/odd.cue", "/m/odd.cue.cue"}, // never the joined file itself
        {"rel.wav", "rel.cue"},
    };
    for (const auto& [wav, cue] : cases)
        EXPECT_EQ(CueSheetBeside(wav), cue) << wav;
}

TEST(CueSheet, WritingReplacesTheFileOrNamesItInTheError) {
    TempDir dir;
    const std::string name = dir.File("a.cue");
    // The 100-byte file is cut down to the new text, not just written over at its start.
    WriteFileBytes(name, Bytes(100, 'x'));
    WriteCueSheet(name, "FILE \"a.wav\" WAVE\n");
    EXPECT_EQ(FileText(name), "FILE \"a.wav\" WAVE\n");

    const std::string missing = dir.File("gone/a.cue");
    EXPECT_EQ(MessageOf([&] { WriteCueSheet(missing, "x"); }),
              "Cannot create file \"" + missing + "\". No such file or directory");
    // /dev/full opens but refuses every write, so the message is the write's, not the create's.
    EXPECT_EQ(MessageOf([&] { WriteCueSheet("/dev/full", "x"); }),
              "Cannot write file \"/dev/full\". No space left on device");
    // The failed write leaves the device in place.
    EXPECT_TRUE(fs::exists("/dev/full"));
}

} // namespace
