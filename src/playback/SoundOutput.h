#pragma once
// The sound output over ALSA: one playback PCM, opened by its ALSA name, fed without waiting, and
// asked how far it has played. And the list of playback devices a user may choose from.
//
// Threads: a SoundOutput is used by one thread only, the one that opened it (the GUI thread in
// this program); it starts none of its own. The PCM is non-blocking, so no call waits for the
// device: the caller writes what the device takes and comes back later for the rest.
//
// Failures raise WaveError with a multimedia error text and the step that failed, on two lines
// ("Another program is using the soundcard" / "Opening wave device").

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct _snd_pcm;

class SoundOutput {
public:
    enum class SampleKind { Integer, Float };

    // Interleaved little-endian frames as a WAV file holds them: integer samples of 1 byte are
    // unsigned, wider ones signed; a sample's valid bits fill its container from the top.
    struct Format {
        unsigned channels = 2;
        unsigned sampleRate = 44100;
        unsigned bitsPerSample = 16; // valid bits of a sample
        SampleKind kind = SampleKind::Integer;
        unsigned containerBytes = 2; // bytes a sample takes in a frame
        uint32_t channelMask = 0;    // the speakers of the channels (extensible files); 0: usual

        unsigned FrameBytes() const { return channels * containerBytes; }
    };

    static constexpr unsigned MaxChannels = 32;
    // The system's preferred output: ALSA's "default" PCM.
    static constexpr const char* DefaultDevice = "default";

    SoundOutput() = default;
    ~SoundOutput(); // closes
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Opens the listed device `deviceName` (or DefaultDevice) for `format`, reading the list of
    // outputs once: with none listed it raises "No sound output is available". A name not listed
    // now (a card unplugged, a sound server stopped) is refused with the name in the message: no
    // other device is ever opened in its place. A device that does not take the format as it is
    // gets it through ALSA's plug layer; 64-bit float samples go as 32-bit ones to a device that
    // takes only those. A format other than integer samples in 1 to 4 bytes or float samples in
    // 4 or 8, of 1 to MaxChannels channels, or one no device takes, is refused with "WAV device
    // not supported" and "Opening wave device", followed by `source` when it is given. Each
    // channel reaches the speaker the file names for it (its channel mask, or the usual layout
    // of its channel count), by the device's channel map or by reordering the channels.
    void open(const std::string& deviceName, const Format& format, const std::string& source = {});
    bool isOpen() const { return pcm != nullptr; }

    // Hands over as many whole frames of `data` as the device takes now, without waiting;
    // returns the bytes taken (0 when the device is full). A device that ran dry is restarted.
    size_t write(const uint8_t* data, size_t bytes);
    // Holds the sound where it is (frames played stand still); resume goes on from there.
    void pause();
    void resume();
    bool isPaused() const { return paused; }
    // Drops what is left and closes the device. Does nothing when it is not open.
    void close();

    uint64_t framesWritten() const { return written; }
    // Frames that have left the device since open: never more than written, never less than
    // before. A sound server may report a delay above 0 for as long as its stream stays open,
    // even after the last frame has sounded; the time since the device last reported progress,
    // at the format's rate, carries the count on to the end.
    uint64_t framesPlayed();

private:
    using Clock = std::chrono::steady_clock;

    void startClock(uint64_t at);

    _snd_pcm* pcm = nullptr;
    // 64-bit float samples handed over as 32-bit ones, a write at most NarrowedSamples.
    static constexpr size_t NarrowedSamples = 8192;
    bool narrowDoubles = false;
    std::array<float, NarrowedSamples> narrowed{};
    // Channels in the device's order: device channel i takes file channel route[i]; empty when
    // the orders agree. A write moves at most RoutedBytes.
    static constexpr size_t RoutedBytes = 32768;
    std::vector<unsigned> route;
    std::array<uint8_t, RoutedBytes> routed{};
    unsigned channels = 2;
    unsigned frameBytes = 4;
    unsigned rate = 44100;
    bool canPause = false;
    bool paused = false;
    uint64_t written = 0;
    uint64_t played = 0;
    uint64_t reported = 0;  // frames played as the device last reported them
    uint64_t clockBase = 0; // frames played when the clock last started
    Clock::time_point clockStart;
    bool clockRunning = false;
};

// How the device list is made.
namespace OutputListing {

// One playback PCM as ALSA's name hints report it.
struct DeviceHint {
    std::string Name;
    std::string Description; // may hold several lines
    std::string IoId;        // "Output", "Input" or empty (both)
};

// Which sound servers run now; their PCMs are listed only then.
struct Servers {
    bool Pulse = false;
    bool PipeWire = false;
    bool Jack = false;
};

// The servers found by their sockets (and PULSE_SERVER, PIPEWIRE_REMOTE).
Servers RunningServers();

struct ListedDevice {
    std::string PcmName;     // the ALSA name, which opens it and is stored as the user's choice
    std::string ProductName; // first line of the description (or the PCM name), 32 characters
};

// Name of the default output when its hint has no description.
constexpr const char* DefaultOutputName = "Default output";

// The playback outputs among `hints`, in their order: no input-only PCM, no "default" (the
// system's choice), no "null", no raw per-card or per-channel helper PCMs and no converter
// plugins; a sound server's PCM only while that server runs. When nothing else stays, a
// hinted "default" is the one output.
std::vector<ListedDevice> SelectOutputs(const std::vector<DeviceHint>& hints,
                                        const Servers& servers);

// The outputs present now. Listing opens no device.
std::vector<ListedDevice> ListOutputs();

// The PCM opened for a listed output: a card's raw device PCM (hdmi:, front:, hw:, ...)
// wrapped in ALSA's plug layer, plug:'NAME', so that it takes every rate and channel count;
// any other name as it is.
std::string PlaybackPcm(const std::string& pcmName);

} // namespace OutputListing

using PlaybackDevice = OutputListing::ListedDevice;
using DeviceList = std::vector<PlaybackDevice>;

// The list of playback devices the user chooses from, each known by its ALSA name.
class PlaybackDevices {
public:
    // Rebuilds Devices from the devices present now.
    void RefreshDevices();
    // The ALSA name of the device a stored choice means. Settings files of earlier versions
    // hold the name shown (the description) instead: a stored text that is no device's ALSA
    // name but a listed device's shown name means that device. Anything else is kept as it is
    // (a device absent now); empty stays empty (the system's default output).
    std::string StoredDevice(const std::string& stored) const;

    DeviceList Devices;
};
