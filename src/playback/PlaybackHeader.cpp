#include "playback/PlaybackHeader.h"

#include "platform/Checked.h"
#include "playback/MMError.h"

namespace {

constexpr const char* InvalidHeader = "invalid WAV header";

} // namespace

TWaveInfo GetWaveHeader(TByteFile& file, bool allFormats) {
    const TWaveInfo info = ReadWave(file, allFormats);
    switch (info.Refusal) {
    case TWaveRefusal::None:
        break;
    case TWaveRefusal::TooLarge:
        throw EWaveError(WaveTooLargeMessage);
    case TWaveRefusal::NotPcm:
        throw EWaveError(WaveNotPcmMessage);
    case TWaveRefusal::NotSixteenBit:
        CheckCondition(false, "WAV file must be 16-bit format");
        break;
    case TWaveRefusal::BadBits:
    case TWaveRefusal::BadChannels:
    case TWaveRefusal::BadBlockAlign:
        throw EWaveError(WaveRefusalMessage(info));
    case TWaveRefusal::NotRiff:
    case TWaveRefusal::NotWave:
    case TWaveRefusal::NoDs64:
    case TWaveRefusal::NoFmt:
    case TWaveRefusal::NoData:
        CheckCondition(false, InvalidHeader);
        break;
    }
    CheckCondition(allFormats || info.Header.Channels == 1 || info.Header.Channels == 2,
                   "WAV file must be 1 or 2 channels");
    file.Seek(RangeChecked<int64_t>(info.DataOffset));
    return info;
}

void GetWaveHeader(TByteFile& file, TWaveHeader& header, int32_t& dataStart) {
    // The header as far as it was read, also when it is refused.
    header = ReadWave(file).Header;
    dataStart = RangeChecked<int32_t>(GetWaveHeader(file, false).DataOffset);
}
