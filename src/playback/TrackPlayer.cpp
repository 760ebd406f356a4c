#include "playback/TrackPlayer.h"

#include "platform/Checked.h"
#include "playback/PlaybackHeader.h"

#include <QTimer>

#include <algorithm>

namespace {

// How often the output is fed and asked what it has played: a small part of its buffer.
constexpr int PumpIntervalMs = 10;
// The most handed over at once: an output that takes everything as it comes (a file) does not
// hold up the event loop, and a real one (at most 49 MB a second) never waits on it.
constexpr size_t MaxFeedBytes = 1 << 20;

// The sample layout the reader found. 8 and 16-bit samples always fill 1 and 2 bytes; wider
// valid bits may sit in a wider container (24 in 4 bytes), known by the block align.
SoundOutput::Format FormatOf(const WaveFormat& wave) {
    SoundOutput::Format format;
    format.channels = wave.Channels;
    format.sampleRate = wave.SampleRate;
    format.bitsPerSample = wave.Bits;
    format.kind = wave.Kind == SampleKind::Float ? SoundOutput::SampleKind::Float
                                                 : SoundOutput::SampleKind::Integer;
    format.containerBytes = (wave.Bits + 7u) / 8u;
    format.channelMask = wave.ChannelMask;
    if (wave.Bits != 8 && wave.Bits != 16 && wave.Channels != 0 &&
        wave.BlockAlign % wave.Channels == 0 &&
        wave.BlockAlign / wave.Channels > format.containerBytes)
        format.containerBytes = wave.BlockAlign / wave.Channels;
    return format;
}

} // namespace

TrackPlayer::TrackPlayer(std::string deviceName, FormatPolicy policy)
    : device(deviceName.empty() ? SoundOutput::DefaultDevice : std::move(deviceName)),
      policy(policy), pumpTimer(std::make_unique<QTimer>()) {
    pumpTimer->setInterval(PumpIntervalMs);
    QObject::connect(pumpTimer.get(), &QTimer::timeout, [this] {
        try {
            Pump();
        } catch (...) {
            // The playback ends with the failure, so that it is reported once.
            Stop();
            if (OnFailure)
                OnFailure(std::current_exception());
        }
    });
}

TrackPlayer::~TrackPlayer() {
    Stop();
}

void TrackPlayer::Open(const std::string& path) {
    Open(path, {}, 0, 0);
    try {
        const WaveInfo info = GetWaveHeader(track, policy);
        // Chunks stored after the audio are not sound; a data size beyond the file's end is
        // harmless, the reads simply end there.
        format = FormatOf(info.Format);
        dataStart = RangeChecked<int64_t>(info.DataOffset);
        dataEnd = CheckedAdd(dataStart, RangeChecked<int64_t>(info.DataBytes));
    } catch (...) {
        track.Close();
        throw;
    }
}

void TrackPlayer::Open(const std::string& path, const SoundOutput::Format& trackFormat,
                       int64_t audioStart, int64_t audioBytes) {
    Stop();
    track.Close();
    track.Open(path);
    format = trackFormat;
    dataStart = audioStart;
    dataEnd = CheckedAdd(audioStart, audioBytes);
}

void TrackPlayer::Play(int32_t startMs) {
    Stop();
    output.open(device, format, track.Name());
    // Steps of 100 ms, rounded down to a whole frame: a start inside a frame would swap the
    // channels or split the samples.
    const int64_t frameBytes = std::max(format.FrameBytes(), 1u);
    const int64_t bytesPerSecond = CheckedMul(int64_t{format.sampleRate}, frameBytes);
    int64_t offset = int64_t{std::max(startMs, 0) / 100} * (bytesPerSecond / 10);
    offset -= offset % frameBytes;
    try {
        track.Seek(CheckedAdd(dataStart, offset));
    } catch (...) {
        output.close();
        throw;
    }
    endOfData = false;
    pendingAt = pendingEnd = 0;
    pumpTimer->start();
    // The sound starts now; what has played is asked from the timer.
    Feed();
}

void TrackPlayer::Feed() {
    if (output.isPaused())
        return;
    const size_t frameBytes = std::max(format.FrameBytes(), 1u);
    for (size_t fed = 0; fed < MaxFeedBytes;) {
        if (pendingAt == pendingEnd) {
            if (endOfData)
                return;
            // Whole frames only: a trailing part of a frame cannot be played.
            const int64_t left = std::max<int64_t>(0, dataEnd - track.Position());
            size_t wanted = static_cast<size_t>(std::min<int64_t>(pending.size(), left));
            wanted -= wanted % frameBytes;
            const size_t n = wanted > 0 ? track.Read(pending.data(), wanted) : 0;
            pendingAt = 0;
            pendingEnd = n - n % frameBytes;
            if (n < wanted || wanted == 0 || pendingEnd == 0)
                endOfData = true;
            if (pendingEnd == 0)
                return;
        }
        const size_t taken = output.write(pending.data() + pendingAt, pendingEnd - pendingAt);
        if (taken == 0)
            return; // the output is full
        pendingAt += taken;
        fed += taken;
    }
}

void TrackPlayer::Pump() {
    if (!output.isOpen())
        return;
    Feed();
    // Also while paused: a pause that came after the last frame has nothing left to hold.
    if (endOfData && pendingAt == pendingEnd && output.framesPlayed() >= output.framesWritten()) {
        Stop();
        if (OnRunOut)
            OnRunOut();
    }
}

int64_t TrackPlayer::PlayedMs() {
    if (!output.isOpen() || format.sampleRate == 0)
        return 0;
    return static_cast<int64_t>(output.framesPlayed() * 1000 / format.sampleRate);
}

void TrackPlayer::TogglePause() {
    if (output.isPaused())
        output.resume();
    else
        output.pause();
}

void TrackPlayer::Stop() {
    pumpTimer->stop();
    output.close();
    pendingAt = pendingEnd = 0;
    endOfData = true;
}
