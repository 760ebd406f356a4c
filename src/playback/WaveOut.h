#pragma once
// WaveOut: plays one WAV track file through an output device, from a start time, streaming the
// audio through a ring of 20 blocks of 8192 bytes. A timer of the thread that plays (the GUI
// thread) feeds the output and takes back each block once the output has played it, refills it
// and queues it again; all of the engine's work runs on that thread.
//
// The owner's order for one playback: SetDevice once; then CloseWaveFile, OpenWaveFile,
// SetStartTime, SetEndTime, Play; TogglePause while playing; CloseDevice at the end.

#include "playback/PlaybackHeader.h"
#include "playback/SoundOutput.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

class QTimer;

class WaveOut {
public:
    static constexpr uint32_t BlockSize = 8192;
    static constexpr int MaxBlocks = 20;

    WaveOut();
    // Closes the device and the file.
    ~WaveOut();
    WaveOut(const WaveOut&) = delete;
    WaveOut& operator=(const WaveOut&) = delete;

    // The ALSA name of the output (a listed device); empty: the system's default output.
    void SetDevice(const std::string& deviceName) { DeviceName = deviceName; }
    // Tracks of every uncompressed WAV format are played; off: 16-bit PCM, mono or stereo.
    void SetAllFormats(bool allFormats) { AllFormats = allFormats; }
    void SetStartTime(int32_t ms) { StartTime = ms; }
    // -1: play to the end of the audio.
    void SetEndTime(int32_t ms) { EndTime = ms; }

    // Opens the track and reads its format. Raises the file error or the header reader's
    // WaveError; the file is then left closed.
    void OpenWaveFile(const std::string& name);
    // Opens a track whose header has been read already: audio of `format` from byte
    // `dataStart`, `dataBytes` long (its reads end at the file's end). Raises the file error;
    // the file is then left closed.
    void OpenWaveFile(const std::string& name, const SoundOutput::Format& format, int32_t dataStart,
                      int64_t dataBytes);
    // Opens the device if needed, positions the file at StartTime and queues all blocks. Raises
    // "No sound output is available" when no output is listed, and the output's error when the
    // device is not there (no other device is opened in its place).
    void Play();
    // Pauses a playing device or resumes a paused one.
    void TogglePause();
    // Stops output at once and takes every block back. Does nothing unless Playing.
    void StopOutput();
    // StopOutput, then closes the device and clears the start and end times.
    void CloseDevice();
    // Closes the track file if it is open.
    void CloseWaveFile();

    // State, read by the owner and the tests; written only by the engine.
    int32_t DataStart = 0;
    std::string DeviceName;
    bool AllFormats = false;
    int32_t StartTime = 0;
    int32_t EndTime = -1; // compared unsigned: -1 never stops anything
    uint32_t BytesPlayed = 0;
    int32_t Channels = 2;
    int32_t SampleRate = 44100;
    int32_t BitsPerSample = 16;
    SoundOutput::SampleKind OutputKind = SoundOutput::SampleKind::Integer;
    int32_t ContainerBytes = 2; // bytes a sample takes in a frame
    uint32_t ChannelMask = 0;   // the speakers of the channels, as the file gives them
    int32_t BytesPerSec = 0;
    int32_t BytesPerMs = 0;
    bool FileOpen = false;
    bool DeviceOpen = false;
    bool Playing = false;
    bool Paused = false;
    bool EndOfData = true;
    SoundOutput Output;
    int32_t Queued = 0;
    std::string FileName;
    uint8_t BlockCount = MaxBlocks;
    // One block of the ring: its buffer, what it holds, and how far it has gone to the output.
    struct Block {
        uint8_t* Data = nullptr;
        uint32_t Length = 0;       // bytes to play
        uint32_t BytesWritten = 0; // of them, handed to the output
        bool AllWritten = false;   // every whole frame of it handed over
        uint64_t EndFrame = 0;     // the output's frames written after its last frame
        bool InQueue = false;
    };
    std::array<Block, MaxBlocks> Headers{};
    ByteFile File;
    uint32_t PlayPosition = 0; // ms, start of the block that came back last
    int64_t DataEnd = 0;       // file offset just past the data chunk

    // Hands the output what it takes of the queued blocks and takes back, in order, every block
    // it has played. Run by the engine's timer while blocks are queued.
    void Pump();
    // Called when a playback has ended by itself (its last block came back, or the end time
    // stopped it), from Pump, not when the owner stops it.
    std::function<void()> OnRunOut;

private:
    void ReadFormat();
    void UseFormat(const SoundOutput::Format& format, int32_t dataStart, int64_t dataBytes);
    void OpenFile(const std::string& name, const std::function<void()>& readFormat);
    SoundOutput::Format OutputFormat() const;
    int32_t FrameBytes() const { return Channels * ContainerBytes; }
    // The bytes of a full block: whole frames, so that every block starts on a frame.
    uint32_t FullBlock() const;
    void OpenDevice();
    void SeekTo(int32_t ms);
    void ResetHeaders();
    void FillBlock(Block& header);
    void QueueBlock(Block& header);
    void ReleaseBlock(Block& header);
    // A played block: refilled and queued again while playing.
    void BlockDone(Block& header);
    // Hands the output what it takes of the queued blocks.
    void Feed();
    // Takes every queued block back unplayed and ends the playback.
    void AbandonBlocks();

    std::unique_ptr<uint8_t[]> Buffers; // BlockCount blocks of BlockSize bytes, allocated once
    std::unique_ptr<QTimer> PumpTimer;
    std::deque<Block*> Queue; // the queued blocks in play order, the written ones first
};
