#pragma once
// TWaveOut: plays one WAV track file through an output device, from a start time, streaming the
// audio through a ring of 20 blocks of 8192 bytes. The device hands each played block back as
// an event to a hidden notification object, where it is refilled and queued again, so all of
// the engine's work runs on the GUI thread.
//
// The owner's order for one playback: SetDevice once; then CloseWaveFile, OpenWaveFile,
// SetStartTime, SetEndTime, Play; TogglePause while playing; CloseDevice at the end.

#include "platform/WaveOutService.h"
#include "wave/PlaybackHeader.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QObject;

class TWaveOut {
public:
    static constexpr uint32_t BlockSize = 8192;
    static constexpr int MaxBlocks = 20;

    TWaveOut();
    // Closes the device and the file.
    ~TWaveOut();
    TWaveOut(const TWaveOut&) = delete;
    TWaveOut& operator=(const TWaveOut&) = delete;

    void SetDevice(int32_t deviceId) { DeviceID = deviceId; }
    void SetStartTime(int32_t ms) { StartTime = ms; }
    // -1: play to the end of the audio.
    void SetEndTime(int32_t ms) { EndTime = ms; }

    // Opens the track and reads its format. Raises the file error or the header reader's
    // EWaveError; the file is then left closed.
    void OpenWaveFile(const std::string& name);
    // Opens the device if needed, positions the file at StartTime and queues all blocks. Raises
    // "No sound output is available" when no output is listed.
    void Play();
    // Pauses a playing device or resumes a paused one.
    void TogglePause();
    // Stops output at once and waits up to 1000 ms for the blocks to come back. The wait takes
    // only the engine's own notifications, so no command or timer of the owner runs inside it.
    // Does nothing unless Playing.
    void StopOutput();
    // StopOutput, then closes the device and clears the start and end times.
    void CloseDevice();
    // Closes the track file if it is open.
    void CloseWaveFile();

    // State, read by the owner and the tests; written only by the engine.
    int32_t DataStart = 0;
    int32_t DeviceID = WaveMapper;
    int32_t StartTime = 0;
    int32_t EndTime = -1; // compared unsigned: -1 never stops anything
    uint32_t BytesPlayed = 0;
    std::unique_ptr<QObject> NotifyWindow;
    int32_t Channels = 2;
    int32_t SampleRate = 44100;
    int32_t BitsPerSample = 16;
    int32_t BytesPerSec = 0;
    int32_t BytesPerMs = 0;
    bool FileOpen = false;
    bool DeviceOpen = false;
    bool Playing = false;
    bool Paused = false;
    bool EndOfData = true;
    TWaveOutHandle WaveHandle = nullptr;
    int32_t Queued = 0;
    std::string FileName;
    uint8_t BlockCount = MaxBlocks;
    std::array<TWaveBlock, MaxBlocks> Headers{};
    TByteFile WaveFile;
    uint32_t PlayPosition = 0; // ms, start of the block that came back last
    int64_t DataEnd = 0;       // file offset just past the data chunk

    // The notification object's handler: a block came back.
    void HandleWaveMessage(const TWaveOutEvent& message);
    // Called when a playback has ended by itself (its last block came back, or the end time
    // stopped it), from the notification handler, not when the owner stops it.
    std::function<void()> OnRunOut;

private:
    void ReadFormat();
    void OpenDevice();
    void SeekTo(int32_t ms);
    void ResetHeaders();
    void FillBlock(TWaveBlock& header);
    void QueueBlock(TWaveBlock& header);
    void ReleaseBlock(TWaveBlock& header);

    std::unique_ptr<uint8_t[]> Buffers; // BlockCount blocks of BlockSize bytes, allocated once
};
