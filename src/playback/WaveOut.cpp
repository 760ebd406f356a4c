#include "playback/WaveOut.h"

#include "platform/Checked.h"
#include "platform/ErrorBox.h"
#include "platform/Exception.h"
#include "playback/ElapsedTime.h"
#include "playback/MMError.h"

#include <QCoreApplication>
#include <QObject>

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

namespace {

constexpr uint32_t StopWaitMs = 1000;

// The hidden object the device posts its notifications to.
class TWaveNotifier : public QObject {
public:
    explicit TWaveNotifier(TWaveOut& owner) : Owner(owner) {}

    bool event(QEvent* e) override {
        if (e->type() != TWaveOutEvent::EventType())
            return QObject::event(e);
        Guarded([&] { Owner.HandleWaveMessage(*static_cast<TWaveOutEvent*>(e)); });
        return true;
    }

private:
    TWaveOut& Owner;
};

int32_t Result(uint32_t code) {
    return static_cast<int32_t>(code);
}

} // namespace

TWaveOut::TWaveOut() {
    NotifyWindow = std::make_unique<TWaveNotifier>(*this);
    Buffers = std::make_unique<uint8_t[]>(size_t{BlockSize} * MaxBlocks);
    for (int i = 0; i < BlockCount; ++i)
        Headers[static_cast<size_t>(i)].Data = Buffers.get() + size_t{BlockSize} * i;
}

TWaveOut::~TWaveOut() {
    Guarded([this] { CloseDevice(); });
    if (DeviceOpen) {
        // The close failed: a reset takes every block back, so that none outlives its buffer.
        WaveOutReset(WaveHandle);
        WaveOutClose(WaveHandle);
    }
    CloseWaveFile();
    NotifyWindow.reset();
}

void TWaveOut::OpenWaveFile(const std::string& name) {
    FileName.clear();
    try {
        WaveFile.Open(name);
        FileOpen = true;
        ReadFormat();
    } catch (...) {
        WaveFile.Close();
        FileOpen = false;
        EndOfData = true;
        throw;
    }
    FileName = name;
    EndOfData = false;
}

void TWaveOut::ReadFormat() {
    TWaveHeader header;
    GetWaveHeader(WaveFile, header, DataStart);
    Channels = header.Channels;
    BitsPerSample = header.BitsPerSample;
    SampleRate = RangeChecked<int32_t>(header.SampleRate);
    BytesPerSec = CheckedMul(CheckedMul(SampleRate, Channels), BitsPerSample) / 8;
    BytesPerMs = BytesPerSec / 1000;
    // Chunks stored after the audio are not sound; a data size beyond the file's end is
    // harmless, the reads simply end there.
    DataEnd = int64_t{DataStart} + header.DataSize;
}

void TWaveOut::OpenDevice() {
    if (DeviceOpen)
        return;
    // A machine without any output is told so in words, not by a device number.
    if (WaveOutGetNumDevs() == 0)
        throw EWaveError("No sound output is available");
    TWaveFormat format;
    format.FormatTag = 1;
    format.Channels = RangeChecked<uint16_t>(Channels);
    format.SamplesPerSec = RangeChecked<uint32_t>(SampleRate);
    format.BitsPerSample = RangeChecked<uint16_t>(BitsPerSample);
    format.BlockAlign = RangeChecked<uint16_t>(Channels * BitsPerSample / 8);
    format.AvgBytesPerSec = CheckedMul<uint32_t>(format.BlockAlign, format.SamplesPerSec);
    CheckMMResult(Result(WaveOutOpen(WaveHandle, DeviceID, format, NotifyWindow.get())),
                  "Opening wave device");
    BytesPlayed = 0;
    DeviceOpen = true;
    Playing = false;
    Paused = false;
}

void TWaveOut::SeekTo(int32_t ms) {
    if (ms < 0)
        RaiseRangeError();
    // Steps of 100 ms, rounded down to a whole sample frame: a start inside a frame would
    // swap the channels or split the 16-bit samples.
    const int64_t frameBytes = int64_t{Channels} * BitsPerSample / 8;
    int64_t offset = int64_t{ms / 100} * (BytesPerSec / 10);
    offset -= offset % frameBytes;
    WaveFile.Seek(offset + DataStart);
    EndOfData = false;
}

void TWaveOut::ResetHeaders() {
    for (int i = 0; i < BlockCount; ++i) {
        TWaveBlock& header = Headers[static_cast<size_t>(i)];
        header.BufferLength = BlockSize;
        header.User = 0;
        header.Flags = 0;
        header.Next = nullptr;
        header.Reserved = 0;
    }
    Queued = 0;
}

void TWaveOut::FillBlock(TWaveBlock& header) {
    if (EndOfData) {
        header.BufferLength = 0;
        return;
    }
    const int64_t left = std::max<int64_t>(0, DataEnd - WaveFile.Position());
    const auto wanted = static_cast<size_t>(std::min<int64_t>(BlockSize, left));
    const size_t n = wanted > 0 ? WaveFile.Read(header.Data, wanted) : 0;
    if (n >= 1)
        Queued = CheckedAdd(Queued, 1);
    if (n != BlockSize) {
        header.BufferLength = static_cast<uint32_t>(n);
        EndOfData = true;
    }
}

void TWaveOut::QueueBlock(TWaveBlock& header) {
    if (header.BufferLength == 0)
        return;
    header.Flags = 0;
    CheckMMResult(Result(WaveOutPrepareHeader(WaveHandle, &header, sizeof header)),
                  "Processing data header");
    CheckMMResult(Result(WaveOutWrite(WaveHandle, &header, sizeof header)), "Playing WAV data");
}

void TWaveOut::ReleaseBlock(TWaveBlock& header) {
    Queued = CheckedSub(Queued, 1);
    CheckMMResult(Result(WaveOutUnprepareHeader(WaveHandle, &header, sizeof header)),
                  "Clearing data header");
    if (Queued == 0)
        Playing = false;
}

void TWaveOut::Play() {
    OpenDevice();
    SeekTo(StartTime);
    ResetHeaders();
    Playing = true;
    for (int i = 0; i < BlockCount; ++i) {
        FillBlock(Headers[static_cast<size_t>(i)]);
        QueueBlock(Headers[static_cast<size_t>(i)]);
    }
}

void TWaveOut::HandleWaveMessage(const TWaveOutEvent& message) {
    if (message.Message != TWaveOutEvent::Done)
        return;
    TWaveBlock& header = *message.Block;
    const bool wasPlaying = Playing;
    // From the byte rate itself rather than whole bytes per ms, which is 0 below 1000 bytes
    // per second (and 176 instead of 176.4 for CD audio).
    const int64_t playedMs = BytesPerSec > 0 ? int64_t{BytesPlayed} * 1000 / BytesPerSec : 0;
    PlayPosition = static_cast<uint32_t>(playedMs + StartTime);
    ReleaseBlock(header);
    if (PlayPosition >= static_cast<uint32_t>(EndTime))
        StopOutput();
    if (!Playing) {
        if (wasPlaying && OnRunOut)
            OnRunOut();
        return;
    }
    FillBlock(header);
    QueueBlock(header);
    BytesPlayed += BlockSize; // a running count; only PlayPosition reads it
}

void TWaveOut::StopOutput() {
    if (!Playing)
        return;
    Playing = false;
    CheckMMResult(Result(WaveOutReset(WaveHandle)), "In reset");
    // The returned blocks arrive as events; each is released here without being refilled.
    // Only those are taken: a user command or a timer let in here could free the engine or
    // start a playback in the middle of the stop.
    const uint32_t start = Ticks();
    while (Queued > 0) {
        QCoreApplication::sendPostedEvents(NotifyWindow.get(), TWaveOutEvent::EventType());
        if (Queued == 0 || TicksBetween(start, Ticks()) > StopWaitMs)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void TWaveOut::TogglePause() {
    if (Paused)
        CheckMMResult(Result(WaveOutRestart(WaveHandle)), "While restarting");
    else
        CheckMMResult(Result(WaveOutPause(WaveHandle)), "While pausing");
    Paused = !Paused;
}

void TWaveOut::CloseDevice() {
    StopOutput();
    if (!DeviceOpen)
        return;
    CheckMMResult(Result(WaveOutClose(WaveHandle)), "While closing WAV device");
    WaveHandle = nullptr;
    DeviceOpen = false;
    StartTime = 0;
    EndTime = -1;
    BytesPlayed = 0;
}

void TWaveOut::CloseWaveFile() {
    if (!FileOpen)
        return;
    WaveFile.Close();
    FileOpen = false;
}
