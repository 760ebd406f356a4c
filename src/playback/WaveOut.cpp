#include "playback/WaveOut.h"

#include "platform/Checked.h"
#include "platform/ErrorBox.h"
#include "platform/Exception.h"
#include "platform/Translation.h"

#include <QTimer>

#include <algorithm>

namespace {

// How often the output is fed and asked what it has played: a small part of its buffer.
constexpr int PumpIntervalMs = 10;

} // namespace

WaveOut::WaveOut() {
    Buffers = std::make_unique<uint8_t[]>(size_t{BlockSize} * MaxBlocks);
    for (int i = 0; i < BlockCount; ++i)
        Headers[static_cast<size_t>(i)].Data = Buffers.get() + size_t{BlockSize} * i;
    PumpTimer = std::make_unique<QTimer>();
    PumpTimer->setInterval(PumpIntervalMs);
    QObject::connect(PumpTimer.get(), &QTimer::timeout, [this] {
        Guarded([this] {
            try {
                Pump();
            } catch (...) {
                // The playback ends with the failure, so that it is reported once.
                AbandonBlocks();
                throw;
            }
        });
    });
}

WaveOut::~WaveOut() {
    Guarded([this] { CloseDevice(); });
    CloseWaveFile();
}

void WaveOut::OpenWaveFile(const std::string& name) {
    OpenFile(name, [this] { ReadFormat(); });
}

void WaveOut::OpenWaveFile(const std::string& name, const SoundOutput::Format& format,
                           int32_t dataStart, int64_t dataBytes) {
    OpenFile(name, [&] {
        UseFormat(format, dataStart, dataBytes);
        File.Seek(dataStart);
    });
}

void WaveOut::OpenFile(const std::string& name, const std::function<void()>& readFormat) {
    FileName.clear();
    try {
        File.Open(name);
        FileOpen = true;
        readFormat();
    } catch (...) {
        File.Close();
        FileOpen = false;
        EndOfData = true;
        throw;
    }
    FileName = name;
    EndOfData = false;
}

namespace {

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

void WaveOut::ReadFormat() {
    const WaveInfo info = GetWaveHeader(File, AllFormats);
    // Chunks stored after the audio are not sound; a data size beyond the file's end is
    // harmless, the reads simply end there.
    UseFormat(FormatOf(info.Format), RangeChecked<int32_t>(info.DataOffset),
              RangeChecked<int64_t>(info.DataBytes));
}

void WaveOut::UseFormat(const SoundOutput::Format& format, int32_t dataStart, int64_t dataBytes) {
    Channels = RangeChecked<int32_t>(format.channels);
    BitsPerSample = RangeChecked<int32_t>(format.bitsPerSample);
    SampleRate = RangeChecked<int32_t>(format.sampleRate);
    OutputKind = format.kind;
    ContainerBytes = RangeChecked<int32_t>(format.containerBytes);
    ChannelMask = format.channelMask;
    BytesPerSec = CheckedMul(SampleRate, FrameBytes());
    BytesPerMs = BytesPerSec / 1000;
    DataStart = dataStart;
    DataEnd = CheckedAdd(int64_t{dataStart}, dataBytes);
}

SoundOutput::Format WaveOut::OutputFormat() const {
    SoundOutput::Format format;
    format.channels = RangeChecked<unsigned>(Channels);
    format.sampleRate = RangeChecked<unsigned>(SampleRate);
    format.bitsPerSample = RangeChecked<unsigned>(BitsPerSample);
    format.kind = OutputKind;
    format.containerBytes = RangeChecked<unsigned>(ContainerBytes);
    format.channelMask = ChannelMask;
    return format;
}

uint32_t WaveOut::FullBlock() const {
    const auto frame = static_cast<uint32_t>(std::max(FrameBytes(), 1));
    return frame <= BlockSize ? BlockSize - BlockSize % frame : BlockSize;
}

void WaveOut::OpenDevice() {
    if (DeviceOpen)
        return;
    // A machine without any output is told so in words, not by a device name.
    if (OutputListing::ListOutputs().empty())
        throw WaveError(Translated("No sound output is available"));
    Output.open(DeviceName.empty() ? SoundOutput::DefaultDevice : DeviceName, OutputFormat(),
                FileName);
    BytesPlayed = 0;
    DeviceOpen = true;
    Playing = false;
    Paused = false;
}

void WaveOut::SeekTo(int32_t ms) {
    if (ms < 0)
        RaiseOutOfRange();
    // Steps of 100 ms, rounded down to a whole sample frame: a start inside a frame would
    // swap the channels or split the samples.
    const int64_t frameBytes = std::max(FrameBytes(), 1);
    int64_t offset = int64_t{ms / 100} * (BytesPerSec / 10);
    offset -= offset % frameBytes;
    File.Seek(offset + DataStart);
    EndOfData = false;
}

void WaveOut::ResetHeaders() {
    for (Block& header : Headers) {
        header.Length = BlockSize;
        header.BytesWritten = 0;
        header.AllWritten = false;
        header.EndFrame = 0;
        header.InQueue = false;
    }
    Queue.clear();
    Queued = 0;
}

void WaveOut::FillBlock(Block& header) {
    if (EndOfData) {
        header.Length = 0;
        return;
    }
    const int64_t left = std::max<int64_t>(0, DataEnd - File.Position());
    const auto wanted = static_cast<size_t>(std::min<int64_t>(FullBlock(), left));
    const size_t n = wanted > 0 ? File.Read(header.Data, wanted) : 0;
    if (n >= 1)
        Queued = CheckedAdd(Queued, 1);
    header.Length = static_cast<uint32_t>(n);
    if (n != FullBlock())
        EndOfData = true;
}

void WaveOut::QueueBlock(Block& header) {
    // An empty block is never handed over.
    if (header.Length == 0)
        return;
    header.BytesWritten = 0;
    header.AllWritten = false;
    header.InQueue = true;
    Queue.push_back(&header);
    if (!PumpTimer->isActive())
        PumpTimer->start();
}

void WaveOut::ReleaseBlock(Block& header) {
    header.InQueue = false;
    Queued = CheckedSub(Queued, 1);
    if (Queued == 0)
        Playing = false;
}

void WaveOut::Play() {
    OpenDevice();
    SeekTo(StartTime);
    ResetHeaders();
    Playing = true;
    for (Block& header : Headers) {
        FillBlock(header);
        QueueBlock(header);
    }
    // The sound starts now; what has played is taken back from the timer, after Play.
    Feed();
}

void WaveOut::Feed() {
    if (Paused)
        return;
    const auto frameBytes = static_cast<uint32_t>(FrameBytes());
    for (Block* header : Queue) {
        if (header->AllWritten)
            continue;
        while (header->Length - header->BytesWritten >= frameBytes) {
            const size_t taken = Output.write(header->Data + header->BytesWritten,
                                              header->Length - header->BytesWritten);
            if (taken == 0)
                return; // the output is full
            header->BytesWritten += static_cast<uint32_t>(taken);
        }
        // A trailing part of a frame cannot be played.
        header->AllWritten = true;
        header->EndFrame = Output.framesWritten();
    }
}

void WaveOut::Pump() {
    if (!DeviceOpen)
        return;
    Feed();
    const uint64_t played = Output.framesPlayed();
    const bool wasPlaying = Playing;
    while (!Queue.empty() && Queue.front()->AllWritten && Queue.front()->EndFrame <= played) {
        Block& header = *Queue.front();
        Queue.pop_front();
        BlockDone(header);
    }
    if (!Queue.empty())
        return;
    PumpTimer->stop();
    if (wasPlaying && !Playing && OnRunOut)
        OnRunOut();
}

void WaveOut::BlockDone(Block& header) {
    // From the byte rate itself rather than whole bytes per ms, which is 0 below 1000 bytes
    // per second (and 176 instead of 176.4 for CD audio).
    const int64_t playedMs = BytesPerSec > 0 ? int64_t{BytesPlayed} * 1000 / BytesPerSec : 0;
    PlayPosition = static_cast<uint32_t>(playedMs + StartTime);
    ReleaseBlock(header);
    if (PlayPosition >= static_cast<uint32_t>(EndTime))
        StopOutput();
    if (!Playing)
        return;
    FillBlock(header);
    QueueBlock(header);
    BytesPlayed += FullBlock(); // a running count; only PlayPosition reads it
}

void WaveOut::AbandonBlocks() {
    for (Block* header : Queue)
        header->InQueue = false;
    Queue.clear();
    Queued = 0;
    Playing = false;
    PumpTimer->stop();
}

void WaveOut::StopOutput() {
    if (!Playing)
        return;
    // Every block is taken back at once, even when the reset below fails.
    AbandonBlocks();
    Output.reset();
}

void WaveOut::TogglePause() {
    if (Paused)
        Output.resume();
    else
        Output.pause();
    Paused = !Paused;
}

void WaveOut::CloseDevice() {
    StopOutput();
    if (!DeviceOpen)
        return;
    Output.close();
    DeviceOpen = false;
    StartTime = 0;
    EndTime = -1;
    BytesPlayed = 0;
}

void WaveOut::CloseWaveFile() {
    if (!FileOpen)
        return;
    File.Close();
    FileOpen = false;
}
