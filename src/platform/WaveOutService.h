#pragma once
// The wave-output service over ALSA: numbered playback devices (-1 is ALSA's "default"), opened
// with a notification target, fed with blocks that come back one by one once played.
//
// Life cycle of an open device: WaveOutOpen starts one writer thread that owns the PCM. Blocks
// are prepared, then written (queued); the writer plays them in order with snd_pcm_writei and,
// once a block's last frame has left the device, marks it done and posts a TWaveOutEvent for it
// to the notification target, so the owner sees it on its own (GUI) thread. Reset returns every
// queued block at once; Close refuses while blocks are queued.
//
// Every operation returns a result code with the numbers of the original multimedia service,
// so that MMErrorText can word it.

#include <QEvent>

#include <cstdint>
#include <string>
#include <vector>

class QObject;

// Result codes.
namespace WaveResult {
constexpr uint32_t Ok = 0;
constexpr uint32_t Unspecified = 1;
constexpr uint32_t BadDeviceId = 2;
constexpr uint32_t Allocated = 4; // the device is in use by another program
constexpr uint32_t InvalidHandle = 5;
constexpr uint32_t NoDriver = 6;
constexpr uint32_t NoMemory = 7;
constexpr uint32_t InvalidParam = 11;
constexpr uint32_t BadFormat = 32;
constexpr uint32_t StillPlaying = 33; // a block is still queued
constexpr uint32_t Unprepared = 34;   // a block was written without being prepared
} // namespace WaveResult

// The device number of ALSA's "default" PCM (the system's preferred output).
constexpr int32_t WaveMapper = -1;

// Format flag: the device plays 44.1 kHz stereo 16-bit.
constexpr uint32_t WaveFormat44S16 = 0x800;

struct TWaveOutCaps {
    std::string ProductName; // at most 32 characters
    uint32_t Formats = 0;    // WaveFormat44S16 for every listed device
};

// PCM format of an open device.
struct TWaveFormat {
    uint16_t FormatTag = 1; // 1: PCM
    uint16_t Channels = 2;
    uint32_t SamplesPerSec = 44100;
    uint32_t AvgBytesPerSec = 176400;
    uint16_t BlockAlign = 4;
    uint16_t BitsPerSample = 16;
};

// Block flags.
constexpr uint32_t WaveBlockDone = 0x01;
constexpr uint32_t WaveBlockPrepared = 0x02;
constexpr uint32_t WaveBlockInQueue = 0x10;

// One block of audio handed to a device. The owner keeps it and its buffer alive while it is
// prepared; the service changes only Flags (under its own lock) while the block is queued.
struct TWaveBlock {
    uint8_t* Data = nullptr;
    uint32_t BufferLength = 0; // bytes to play
    uint32_t BytesRecorded = 0;
    uintptr_t User = 0;
    uint32_t Flags = 0;
    uint32_t Loops = 0;
    TWaveBlock* Next = nullptr;
    uintptr_t Reserved = 0;
};

// Posted to the notification target: the device opened, a block came back, the device closed.
class TWaveOutEvent : public QEvent {
public:
    enum TMessage { Open, Done, Close };
    TWaveOutEvent(TMessage message, TWaveBlock* block)
        : QEvent(EventType()), Message(message), Block(block) {}
    static QEvent::Type EventType();

    TMessage Message;
    TWaveBlock* Block; // the returned block for Done, else null
};

struct TWaveOutDevice;
using TWaveOutHandle = TWaveOutDevice*;

// Number of playback devices present now, from ALSA's name hints. Listing opens no device.
uint32_t WaveOutGetNumDevs();
// Name of device `device` (or of the wave mapper) and its formats. Every listed device takes
// 44.1 kHz stereo 16-bit (it is opened through a converting layer); nothing is opened.
uint32_t WaveOutGetDevCaps(int32_t device, TWaveOutCaps& caps);
// Ok and the number of the mixer that controls a listed device (its card's, or its sound
// server's); BadDeviceId for a number that is not listed.
uint32_t MixerGetId(int32_t device, uint32_t& mixerId);

// Opens device `device` for `format`; notifications go to `target` as TWaveOutEvent. Allocated
// when another program holds the device.
uint32_t WaveOutOpen(TWaveOutHandle& handle, int32_t device, const TWaveFormat& format,
                     QObject* target);
// Prepare before writing and unprepare after the block came back; `size` is sizeof(TWaveBlock).
uint32_t WaveOutPrepareHeader(TWaveOutHandle handle, TWaveBlock* block, uint32_t size);
uint32_t WaveOutUnprepareHeader(TWaveOutHandle handle, TWaveBlock* block, uint32_t size);
// Queues a prepared block behind those already queued.
uint32_t WaveOutWrite(TWaveOutHandle handle, TWaveBlock* block, uint32_t size);
// Stops at once and marks every queued block done (each is posted as Done, in queue order)
// before returning. A paused device stays paused.
uint32_t WaveOutReset(TWaveOutHandle handle);
uint32_t WaveOutPause(TWaveOutHandle handle);
uint32_t WaveOutRestart(TWaveOutHandle handle);
// StillPlaying while blocks are queued; otherwise closes the device and frees the handle.
uint32_t WaveOutClose(TWaveOutHandle handle);

// How the device list is made, exposed for tests.
namespace WaveOutListing {

// One playback PCM as ALSA's name hints report it.
struct THint {
    std::string Name;
    std::string Description; // may hold several lines
    std::string IoId;        // "Output", "Input" or empty (both)
};

// Which sound servers run now; their PCMs are listed only then.
struct TServers {
    bool Pulse = false;
    bool PipeWire = false;
    bool Jack = false;
};

// The servers found by their sockets (and PULSE_SERVER, PIPEWIRE_REMOTE).
TServers RunningServers();

struct TListedDevice {
    std::string PcmName;
    std::string ProductName; // first line of the description (or the PCM name), 32 characters
};

// Name of the default output when its hint has no description.
constexpr const char* DefaultOutputName = "Default output";

// The playback outputs among `hints`, in their order: no input-only PCM, no "default" (the
// wave mapper), no "null", no raw per-card or per-channel helper PCMs and no converter
// plugins; a sound server's PCM only while that server runs. When nothing else stays, a
// hinted "default" is the one output.
std::vector<TListedDevice> SelectOutputs(const std::vector<THint>& hints, const TServers& servers);

// The PCM opened for a listed output: a card's raw device PCM (hdmi:, front:, hw:, ...)
// wrapped in ALSA's plug layer, plug:'NAME', so that it takes every rate and channel count;
// any other name as it is.
std::string PlaybackPcm(const std::string& pcmName);

} // namespace WaveOutListing
