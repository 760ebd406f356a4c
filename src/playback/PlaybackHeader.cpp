#include "playback/PlaybackHeader.h"

#include "platform/Checked.h"
#include "platform/Exception.h"
#include "platform/Translation.h"

namespace {

constexpr const char* InvalidHeader = TranslatableText("invalid WAV header");

// Nothing when ok; otherwise raises WaveError "Error: message".
void CheckCondition(bool ok, const std::string& message) {
    if (!ok)
        throw WaveError(FillIn(Translated("Error: %1"), {message}));
}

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
        CheckCondition(false, Translated("WAV file must be 16-bit format"));
        break;
    case WaveRefusal::BadChannels:
        // The plain formats keep the preview's own text.
        CheckCondition(policy.ReadsEveryFormat(), Translated("WAV file must be 1 or 2 channels"));
        throw WaveError(WaveRefusalMessage(info));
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
        CheckCondition(false, Translated(InvalidHeader));
        break;
    }
    CheckCondition(info.Format.Channels >= 1 && info.Format.Channels <= policy.MaxChannels(),
                   Translated("WAV file must be 1 or 2 channels"));
    file.Seek(RangeChecked<int64_t>(info.DataOffset));
    return info;
}

void GetWaveHeader(ByteFile& file, WaveHeader& header, int32_t& dataStart) {
    // The header as far as it was read, also when it is refused.
    header = ReadWave(file).Header;
    dataStart = RangeChecked<int32_t>(GetWaveHeader(file, FormatPolicy::Plain()).DataOffset);
}
