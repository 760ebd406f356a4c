#pragma once
// FormatPolicy: which WAV files the program joins and what it makes of them. Made once, from the
// "Join every uncompressed WAV format" preference or brindle-join's --all-formats, and asked by
// every path that depends on it: the reader, the track list, the format match, the save's limits
// and header, the preview.

#include <cstdint>
#include <optional>

// The most channels the reader of every format takes.
constexpr uint16_t MaxWaveChannels = 32;
// The largest joined file of the plain formats, header included.
constexpr uint64_t MaxJoinedFileSize = 2'147'483'647;

// What a join writes around the audio.
enum class JoinedHeader {
    // The canonical 44-byte RIFF header; after the audio the track markers alone.
    Canonical,
    // The first source's fmt (and its bext and iXML) after a JUNK chunk that becomes ds64 when
    // the file outgrows RIFF (RF64 past 4 GiB); after the audio the sources' own cue points with
    // the track markers.
    Carried,
};

class FormatPolicy {
public:
    // 16-bit PCM, mono or stereo, in RIFF files; at most 64 tracks and a joined file below 2 GB.
    static constexpr FormatPolicy Plain() { return FormatPolicy(false); }
    // Every uncompressed WAV format; 999 tracks and no size limit but the disk's.
    static constexpr FormatPolicy EveryFormat() { return FormatPolicy(true); }
    // The policy of the on/off setting.
    static constexpr FormatPolicy ForSetting(bool everyFormat) { return FormatPolicy(everyFormat); }

    // Whether the reader of every format reads the files: RIFF, RF64 and BW64; chunks of any
    // kind and order before data; PCM and float, plain or extensible; 8 to 32-bit integers and
    // 32 or 64-bit floats; unfinished recordings recovered. Else only 16-bit PCM in a RIFF file
    // with fmt as its first chunk.
    constexpr bool ReadsEveryFormat() const { return every_; }
    // The most channels a file may have, for the reader and the preview alike.
    constexpr uint16_t MaxChannels() const { return every_ ? MaxWaveChannels : 2; }
    // Whether the files of one list share their whole format (integer or float, bits, valid
    // bits, channel mask), not only their channels and sample rate.
    constexpr bool MatchesWholeFormat() const { return every_; }
    // The capacity of the track list.
    constexpr int MaxTracks() const { return every_ ? 999 : 64; }
    // The most audio bytes one track may hold.
    constexpr int64_t MaxTrackBytes() const { return every_ ? INT64_MAX : INT32_MAX; }
    // The largest joined file, header included; none: no limit but the disk's.
    constexpr std::optional<uint64_t> MaxJoinedBytes() const {
        return every_ ? std::nullopt : std::optional<uint64_t>(MaxJoinedFileSize);
    }
    constexpr JoinedHeader Header() const {
        return every_ ? JoinedHeader::Carried : JoinedHeader::Canonical;
    }

    bool operator==(const FormatPolicy&) const = default;

private:
    explicit constexpr FormatPolicy(bool everyFormat) : every_(everyFormat) {}
    bool every_;
};
