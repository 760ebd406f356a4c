#pragma once
// TrackPlayer: plays one WAV track through a sound output, from a start time. A timer of the
// thread that plays (the GUI thread) hands the output the next bytes of the file as it takes
// them and asks it how far it has played: the output's count of frames played is the one clock
// of a playback, for the sound and for what the owner shows.
//
// Order of use: Open a track, Play it from a start, TogglePause while playing, Stop (or let it
// run out); Play again or Open another track.

#include "playback/SoundOutput.h"
#include "wave/ByteFile.h"
#include "wave/FormatPolicy.h"

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

class QTimer;

class TrackPlayer {
public:
    // Plays on the listed output `deviceName` (empty: the system's default output) the tracks
    // that `policy` takes (the plain one: 16-bit PCM, mono or stereo).
    TrackPlayer(std::string deviceName, FormatPolicy policy);
    // Closes the output and the track.
    ~TrackPlayer();
    TrackPlayer(const TrackPlayer&) = delete;
    TrackPlayer& operator=(const TrackPlayer&) = delete;

    // Stops a playback and opens `path`, reading its header. Raises the file's error or the
    // header reader's WaveError; no track is then open.
    void Open(const std::string& path);
    // The same for a track whose header has been read already: `dataBytes` of audio in `format`
    // from byte `dataStart` (reads end at the file's end).
    void Open(const std::string& path, const SoundOutput::Format& format, int64_t dataStart,
              int64_t dataBytes);
    bool IsOpen() const { return track.IsOpen(); }

    // Opens the output by its name and plays the open track from `startMs` (in steps of 100 ms,
    // rounded down to a whole frame). Raises "No sound output is available" when no output is
    // listed and the output's error when it cannot be opened (no other device is opened in its
    // place); the output is then closed. A start at or past the end runs out at once.
    void Play(int32_t startMs);
    // Pauses a playing output or resumes a paused one.
    void TogglePause();
    // Stops the sound at once and closes the output. Does nothing while not playing.
    void Stop();

    bool IsPlaying() const { return output.isOpen(); }
    bool IsPaused() const { return output.isOpen() && output.isPaused(); }
    // Milliseconds of the track played since Play, by the output's count of frames played:
    // stands still while paused; 0 while not playing.
    int64_t PlayedMs();
    // The output, for what it has been given and has played.
    SoundOutput& Output() { return output; }

    // Called when a playback has ended by itself, its last frame played (the output is closed
    // by then), not when it is stopped.
    std::function<void()> OnRunOut;
    // Called when feeding the output failed while playing, with the error; the playback has
    // ended (the output is closed). Without it the error goes unreported.
    std::function<void(std::exception_ptr failure)> OnFailure;

private:
    // Hands the output what it takes and ends a playback whose last frame has played. Run by
    // the timer while playing.
    void Pump();
    void Feed();

    std::string device;
    FormatPolicy policy;
    ByteFile track;
    SoundOutput::Format format;
    int64_t dataStart = 0;
    int64_t dataEnd = 0; // file offset just past the audio
    bool endOfData = true;
    // Bytes read from the track and not yet taken by the output: [pendingAt, pendingEnd).
    std::array<uint8_t, 32768> pending{};
    size_t pendingAt = 0;
    size_t pendingEnd = 0;
    SoundOutput output;
    std::unique_ptr<QTimer> pumpTimer;
};
