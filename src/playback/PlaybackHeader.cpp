/*
 * Turns the WAV reader's result into the preview's and track player's refusals. Each WaveRefusal
 * becomes a WaveError with its text, and the channel count is checked against the policy. On
 * success the file is left at the first audio byte. The three-argument form calls the reader
 * twice: once to fill the header as parsed, and once through the plain policy for the checks and
 * the data offset.
 */
#include "playback/PlaybackHeader.h"

#include "platform/Checked.h"
#include "platform/Exception.h"
#include "platform/Translation.h"

namespace {

constexpr const char* InvalidHeader = TranslatableText("invalid WAV header");

// Raises WaveError "Error: message" with the message in the user's language.
[[noreturn]] void Refuse(const char* message) {
    throw WaveError(FillIn(Translated("Error: %1"), {Translated(message)}));
}

constexpr const char* NotSixteenBit = TranslatableText("WAV file must be 16-bit format");
constexpr const char* NotOneOrTwoChannels = TranslatableText("WAV file must be 1 or 2 channels");

} // namespace

WaveInfo GetWaveHeader(ByteFile& file, FormatPolicy policy) {
    const WaveInfo info = ReadWave(file, policy);
    switch (info.Refusal) {
    case WaveRefusal::None:
        break;
    case WaveRefusal::TooLarge:
        throw WaveError(Translated(WaveTooLargeMessage));
    case WaveRefusal::NotPcm:
        throw WaveError(Translated(WaveNotPcmMessage));
    case WaveRefusal::NotSixteenBit:
        Refuse(NotSixteenBit);
    case WaveRefusal::BadChannels:
        // The plain formats keep the preview's own text.
        if (!policy.ReadsEveryFormat())
            Refuse(NotOneOrTwoChannels);
        // Under the every-format policy, a bad channel count takes the reader's own text, like the
        // other format faults.
        [[fallthrough]];
    case WaveRefusal::BadBits:
    case WaveRefusal::BadRate:
    case WaveRefusal::BadBlockAlign:
    case WaveRefusal::BadByteRate:
        throw WaveError(WaveRefusalMessage(info));
    case WaveRefusal::NotRiff:
    case WaveRefusal::NotWave:
    case WaveRefusal::NoDs64:
    case WaveRefusal::NoFmt:
    case WaveRefusal::NoData:
        Refuse(InvalidHeader);
    }
    // Also refuses a count the reader accepted that is zero or above the policy's MaxChannels.
    if (info.Format.Channels < 1 || info.Format.Channels > policy.MaxChannels())
        Refuse(NotOneOrTwoChannels);
    file.Seek(RangeChecked<int64_t>(info.DataOffset));
    return info;
}

void GetWaveHeader(ByteFile& file, WaveHeader& header, int32_t& dataStart) {
    // The header as far as it was read, also when it is refused.
    header = ReadWave(file).Header;
    dataStart = RangeChecked<int32_t>(GetWaveHeader(file, FormatPolicy::Plain()).DataOffset);
}
