#include "platform/WaveOutService.h"

#include <QCoreApplication>
#include <QObject>

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdarg>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// ALSA reports its own failures on stderr; ours reach the user as result codes instead.
void SilentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

void InstallErrorHandler() {
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(SilentAlsaErrors); });
}

constexpr unsigned BufferLatencyUs = 200000;
constexpr size_t MaxNameLength = 32;

// The first line of text, cut to MaxNameLength characters (UTF-8 sequences kept whole).
std::string ProductName(const std::string& description, const std::string& pcmName) {
    std::string line = description.substr(0, description.find('\n'));
    if (line.empty())
        line = pcmName;
    size_t characters = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const bool startsCharacter = (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
        if (startsCharacter && ++characters > MaxNameLength)
            return line.substr(0, i);
    }
    return line;
}

std::vector<WaveOutListing::THint> ReadHints() {
    InstallErrorHandler();
    std::vector<WaveOutListing::THint> hints;
    void** list = nullptr;
    if (snd_device_name_hint(-1, "pcm", &list) < 0)
        return hints;
    auto text = [](void* hint, const char* id) {
        char* value = snd_device_name_get_hint(hint, id);
        std::string result = value ? value : "";
        std::free(value);
        return result;
    };
    for (void** hint = list; *hint; ++hint)
        hints.push_back({text(*hint, "NAME"), text(*hint, "DESC"), text(*hint, "IOID")});
    snd_device_name_free_hint(list);
    return hints;
}

std::vector<WaveOutListing::TListedDevice> ListDevices() {
    return WaveOutListing::SelectOutputs(ReadHints(), WaveOutListing::RunningServers());
}

// The PCM behind a device number; empty when there is no such device.
std::string PcmName(int32_t device) {
    if (device == WaveMapper)
        return "default";
    const auto devices = ListDevices();
    if (device < 0 || static_cast<size_t>(device) >= devices.size())
        return {};
    return WaveOutListing::PlaybackPcm(devices[static_cast<size_t>(device)].PcmName);
}

uint32_t OpenErrorResult(int error) {
    switch (-error) {
    case EBUSY:
    case EAGAIN:
        return WaveResult::Allocated;
    case ENOMEM:
        return WaveResult::NoMemory;
    default:
        return WaveResult::NoDriver;
    }
}

// Opens a PCM for playback without waiting for a busy device.
int OpenPcm(snd_pcm_t*& pcm, const std::string& name) {
    InstallErrorHandler();
    return snd_pcm_open(&pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
}

// The value of the CARD argument of a PCM name such as "sysdefault:CARD=PCH" or
// "hdmi:CARD=0,DEV=1".
std::string CardArgument(const std::string& pcmName) {
    const size_t colon = pcmName.find(':');
    if (colon == std::string::npos)
        return {};
    const size_t key = pcmName.find("CARD=", colon);
    if (key == std::string::npos)
        return {};
    std::string value = pcmName.substr(key + 5, pcmName.find(',', key) - (key + 5));
    value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
    return value;
}

} // namespace

// ---- Device list ----

namespace WaveOutListing {

TServers RunningServers() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const fs::path runtimeDir =
        runtime && *runtime ? fs::path(runtime) : fs::path("/run/user") / std::to_string(getuid());
    auto set = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value && *value;
    };
    TServers servers;
    servers.Pulse = set("PULSE_SERVER") || fs::exists(runtimeDir / "pulse" / "native", ec) ||
                    fs::exists("/run/pulse/native", ec);
    servers.PipeWire = set("PIPEWIRE_REMOTE") || fs::exists(runtimeDir / "pipewire-0", ec);
    servers.Jack = fs::exists("/dev/shm/jack-shm-registry", ec);
    return servers;
}

std::vector<TListedDevice> SelectOutputs(const std::vector<THint>& hints, const TServers& servers) {
    // "default" is the wave mapper (device -1); the others address a card's raw device or one
    // channel pair, share or convert for other PCMs, or discard the sound.
    static const std::set<std::string> leftOut = {
        "default",    "null",  "hw",     "plughw",   "dmix",      "dsnoop", "front",   "rear",
        "center_lfe", "side",  "iec958", "spdif",    "usbstream", "modem",  "lavrate", "samplerate",
        "speexrate",  "speex", "upmix",  "vdownmix", "oss",       "a52"};
    std::vector<TListedDevice> devices;
    for (const THint& hint : hints) {
        if (hint.IoId == "Input")
            continue;
        const std::string base = hint.Name.substr(0, hint.Name.find(':'));
        if (leftOut.count(base) || base.starts_with("surround"))
            continue;
        if ((base == "pulse" && !servers.Pulse) || (base == "pipewire" && !servers.PipeWire) ||
            (base == "jack" && !servers.Jack))
            continue;
        devices.push_back({hint.Name, ProductName(hint.Description, hint.Name)});
    }
    // A machine whose only output is ALSA's default (a sound server reached through it, a
    // card configured only there) still has that output.
    if (devices.empty()) {
        for (const THint& hint : hints) {
            if (hint.Name != "default" || hint.IoId == "Input")
                continue;
            devices.push_back({hint.Name, hint.Description.empty()
                                              ? std::string(DefaultOutputName)
                                              : ProductName(hint.Description, hint.Name)});
            break;
        }
    }
    return devices;
}

std::string PlaybackPcm(const std::string& pcmName) {
    // A card's own device PCMs take only the formats of the hardware; the plug layer converts.
    static const std::set<std::string> rawCardPcms = {
        "hw", "hdmi", "front", "rear", "center_lfe", "side", "iec958", "spdif", "dmix"};
    const size_t colon = pcmName.find(':');
    const std::string base = pcmName.substr(0, colon);
    if (!rawCardPcms.count(base) && !base.starts_with("surround"))
        return pcmName;
    return "plug:'" + pcmName + "'";
}

} // namespace WaveOutListing

uint32_t WaveOutGetNumDevs() {
    return static_cast<uint32_t>(ListDevices().size());
}

uint32_t WaveOutGetDevCaps(int32_t device, TWaveOutCaps& caps) {
    caps = {};
    if (device == WaveMapper) {
        caps.ProductName = "default";
    } else {
        const auto devices = ListDevices();
        if (device < 0 || static_cast<size_t>(device) >= devices.size())
            return WaveResult::BadDeviceId;
        caps.ProductName = devices[static_cast<size_t>(device)].ProductName;
    }
    // Every listed output is opened through a layer that converts (the sound server, a plug
    // PCM), so it takes this format; nothing is opened to find out, so a device busy right now
    // stays listed.
    caps.Formats = WaveFormat44S16;
    return WaveResult::Ok;
}

uint32_t MixerGetId(int32_t device, uint32_t& mixerId) {
    mixerId = 0;
    const std::string pcmName = PcmName(device);
    if (pcmName.empty())
        return WaveResult::BadDeviceId;
    // The volume of every output is set through its card's mixer or its sound server's; the
    // number is the card's where the name gives it, else the device's own.
    const std::string card = CardArgument(pcmName);
    const int index = card.empty() ? -1 : snd_card_get_index(card.c_str());
    mixerId = static_cast<uint32_t>(index >= 0 ? index : device);
    return WaveResult::Ok;
}

// ---- Open devices ----

QEvent::Type TWaveOutEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

struct TWaveOutDevice {
    struct TQueued {
        TWaveBlock* Block;
        uint32_t BytesWritten;
        uint64_t EndFrame; // FramesWritten after the block's last frame
    };
    enum class TCommand { None, Reset, Pause, Restart };

    snd_pcm_t* Pcm = nullptr;
    QObject* Target = nullptr;
    uint32_t FrameBytes = 4;
    bool CanPause = false;
    int WakeFd = -1;
    std::thread Writer;

    // Everything below is guarded by Mutex.
    std::mutex Mutex;
    std::condition_variable CommandDone;
    std::deque<TQueued> Queue; // in play order; the written ones first
    size_t WriteIndex = 0;     // first queued block not fully written yet
    uint64_t FramesWritten = 0;
    bool Paused = false;
    bool Quit = false;
    TCommand Command = TCommand::None;
    uint32_t CommandResult = WaveResult::Ok;
};

namespace {

std::mutex& HandlesMutex() {
    static std::mutex mutex;
    return mutex;
}

std::set<TWaveOutDevice*>& Handles() {
    static std::set<TWaveOutDevice*> handles;
    return handles;
}

bool Known(TWaveOutHandle handle) {
    std::lock_guard lock(HandlesMutex());
    return handle && Handles().count(handle);
}

void Post(const TWaveOutDevice& d, TWaveOutEvent::TMessage message, TWaveBlock* block) {
    if (d.Target)
        QCoreApplication::postEvent(d.Target, new TWaveOutEvent(message, block));
}

void Wake(TWaveOutDevice& d) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(d.WakeFd, &one, sizeof one);
}

// Waits (without the lock) until woken, until the PCM has room when `forRoom`, or until
// timeoutMs has passed (-1: no limit).
void WaitForWake(TWaveOutDevice& d, bool forRoom, int timeoutMs) {
    pollfd fds[16];
    fds[0] = {d.WakeFd, POLLIN, 0};
    int count = 1;
    if (forRoom) {
        const int pcmCount = snd_pcm_poll_descriptors(d.Pcm, fds + 1, 15);
        if (pcmCount > 0)
            count += pcmCount;
    }
    if (::poll(fds, static_cast<nfds_t>(count), timeoutMs) <= 0)
        return;
    if (fds[0].revents & POLLIN) {
        uint64_t value = 0;
        [[maybe_unused]] const ssize_t n = ::read(d.WakeFd, &value, sizeof value);
    }
    // Plugins (the sound servers' among them) consume their wake-up here; without it their
    // descriptor could stay ready and the wait would spin.
    if (count > 1) {
        unsigned short revents = 0;
        snd_pcm_poll_descriptors_revents(d.Pcm, fds + 1, static_cast<unsigned>(count - 1),
                                         &revents);
    }
}

void ReturnBlock(TWaveOutDevice& d, TWaveBlock* block) {
    block->Flags = (block->Flags | WaveBlockDone) & ~WaveBlockInQueue;
    Post(d, TWaveOutEvent::Done, block);
}

// Returns the written blocks whose last frame the device has played.
void RetirePlayed(TWaveOutDevice& d) {
    uint64_t played = d.FramesWritten;
    snd_pcm_sframes_t delay = 0;
    // After an underrun (delay fails) everything written has been played.
    if (snd_pcm_delay(d.Pcm, &delay) >= 0 && delay > 0)
        played -= std::min<uint64_t>(static_cast<uint64_t>(delay), played);
    while (d.WriteIndex > 0 && d.Queue.front().EndFrame <= played) {
        ReturnBlock(d, d.Queue.front().Block);
        d.Queue.pop_front();
        --d.WriteIndex;
    }
}

void FinishWrite(TWaveOutDevice& d) {
    TWaveOutDevice::TQueued& q = d.Queue[d.WriteIndex];
    q.BytesWritten = q.Block->BufferLength;
    q.EndFrame = d.FramesWritten;
    ++d.WriteIndex;
}

// Writes what the PCM takes of the first unwritten block. Called and returning with the lock.
void WriteSome(TWaveOutDevice& d, std::unique_lock<std::mutex>& lock) {
    TWaveOutDevice::TQueued& q = d.Queue[d.WriteIndex];
    const uint32_t frames = (q.Block->BufferLength - q.BytesWritten) / d.FrameBytes;
    if (frames == 0) {
        // A trailing part of a frame cannot be played.
        FinishWrite(d);
        return;
    }
    const uint8_t* data = q.Block->Data + q.BytesWritten;
    lock.unlock();
    snd_pcm_sframes_t n = snd_pcm_writei(d.Pcm, data, frames);
    if (n == -EAGAIN) {
        // Non-blocking PCM: it is full, so wait for room, but wake for a command (a blocking
        // write could not be interrupted by a reset or a pause).
        WaitForWake(d, true, 100);
    } else if (n == -EPIPE || n == -ESTRPIPE) {
        // The device ran dry before the next block came (underrun) or was suspended: restart
        // it and write the same frames again.
        n = snd_pcm_recover(d.Pcm, static_cast<int>(n), 1) >= 0 ? -EAGAIN : n;
    }
    lock.lock();
    if (n >= 0) {
        TWaveOutDevice::TQueued& current = d.Queue[d.WriteIndex];
        current.BytesWritten += static_cast<uint32_t>(n) * d.FrameBytes;
        d.FramesWritten += static_cast<uint64_t>(n);
        if (current.Block->BufferLength - current.BytesWritten < d.FrameBytes)
            FinishWrite(d);
    } else if (n != -EAGAIN) {
        // The device failed: the rest of the block is dropped so that it still comes back and
        // nothing waits for it forever.
        FinishWrite(d);
    }
}

uint32_t Execute(TWaveOutDevice& d, TWaveOutDevice::TCommand command) {
    switch (command) {
    case TWaveOutDevice::TCommand::Reset:
        snd_pcm_drop(d.Pcm);
        snd_pcm_prepare(d.Pcm);
        for (const TWaveOutDevice::TQueued& q : d.Queue)
            ReturnBlock(d, q.Block);
        d.Queue.clear();
        d.WriteIndex = 0;
        d.FramesWritten = 0;
        return WaveResult::Ok;
    case TWaveOutDevice::TCommand::Pause:
        if (!d.Paused && d.CanPause && snd_pcm_state(d.Pcm) == SND_PCM_STATE_RUNNING &&
            snd_pcm_pause(d.Pcm, 1) < 0)
            return WaveResult::Unspecified;
        // A device that cannot pause plays out what it holds; nothing more is written.
        d.Paused = true;
        return WaveResult::Ok;
    case TWaveOutDevice::TCommand::Restart:
        if (d.Paused && snd_pcm_state(d.Pcm) == SND_PCM_STATE_PAUSED && snd_pcm_pause(d.Pcm, 0) < 0)
            return WaveResult::Unspecified;
        d.Paused = false;
        return WaveResult::Ok;
    case TWaveOutDevice::TCommand::None:
        break;
    }
    return WaveResult::Ok;
}

void WriterLoop(TWaveOutDevice& d) {
    std::unique_lock lock(d.Mutex);
    for (;;) {
        if (d.Command != TWaveOutDevice::TCommand::None) {
            d.CommandResult = Execute(d, d.Command);
            d.Command = TWaveOutDevice::TCommand::None;
            d.CommandDone.notify_all();
            continue;
        }
        if (d.Quit)
            return;
        RetirePlayed(d);
        if (!d.Paused && d.WriteIndex < d.Queue.size()) {
            WriteSome(d, lock);
            continue;
        }
        int timeoutMs = -1;
        if (!d.Queue.empty() && !d.Paused) {
            // Everything is written and still sounding. A device that waits for a fuller
            // buffer before it starts (the end of a short track) is started now.
            if (snd_pcm_state(d.Pcm) == SND_PCM_STATE_PREPARED)
                snd_pcm_start(d.Pcm);
            timeoutMs = 10;
        }
        lock.unlock();
        WaitForWake(d, false, timeoutMs);
        lock.lock();
    }
}

uint32_t RunCommand(TWaveOutHandle handle, TWaveOutDevice::TCommand command) {
    if (!Known(handle))
        return WaveResult::InvalidHandle;
    TWaveOutDevice& d = *handle;
    std::unique_lock lock(d.Mutex);
    d.CommandDone.wait(lock, [&] { return d.Command == TWaveOutDevice::TCommand::None; });
    d.Command = command;
    Wake(d);
    d.CommandDone.wait(lock, [&] { return d.Command == TWaveOutDevice::TCommand::None; });
    return d.CommandResult;
}

bool ValidBlock(TWaveBlock* block, uint32_t size) {
    return block && size == sizeof(TWaveBlock);
}

} // namespace

uint32_t WaveOutOpen(TWaveOutHandle& handle, int32_t device, const TWaveFormat& format,
                     QObject* target) {
    handle = nullptr;
    if (format.FormatTag != 1 || format.BitsPerSample != 16 || format.Channels == 0 ||
        format.SamplesPerSec == 0 || format.BlockAlign != format.Channels * 2)
        return WaveResult::BadFormat;
    const std::string pcmName = PcmName(device);
    if (pcmName.empty())
        return WaveResult::BadDeviceId;
    snd_pcm_t* pcm = nullptr;
    if (const int error = OpenPcm(pcm, pcmName); error < 0)
        return OpenErrorResult(error);
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                           format.Channels, format.SamplesPerSec, 1, BufferLatencyUs) < 0) {
        snd_pcm_close(pcm);
        return WaveResult::BadFormat;
    }
    // Start once a period is in, not only with a full buffer, so that playback begins at once.
    snd_pcm_uframes_t bufferSize = 0;
    snd_pcm_uframes_t periodSize = 0;
    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_hw_params_t* hw = nullptr;
    bool canPause = false;
    if (snd_pcm_get_params(pcm, &bufferSize, &periodSize) >= 0 &&
        snd_pcm_sw_params_malloc(&sw) >= 0) {
        if (snd_pcm_sw_params_current(pcm, sw) >= 0 &&
            snd_pcm_sw_params_set_start_threshold(pcm, sw, periodSize) >= 0)
            snd_pcm_sw_params(pcm, sw);
        snd_pcm_sw_params_free(sw);
    }
    if (snd_pcm_hw_params_malloc(&hw) >= 0) {
        canPause = snd_pcm_hw_params_current(pcm, hw) >= 0 && snd_pcm_hw_params_can_pause(hw);
        snd_pcm_hw_params_free(hw);
    }
    const int wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) {
        snd_pcm_close(pcm);
        return WaveResult::NoMemory;
    }
    auto* d = new TWaveOutDevice;
    d->Pcm = pcm;
    d->Target = target;
    d->FrameBytes = format.BlockAlign;
    d->CanPause = canPause;
    d->WakeFd = wakeFd;
    try {
        d->Writer = std::thread([d] { WriterLoop(*d); });
    } catch (const std::system_error&) {
        snd_pcm_close(pcm);
        ::close(wakeFd);
        delete d;
        return WaveResult::NoMemory;
    }
    {
        std::lock_guard lock(HandlesMutex());
        Handles().insert(d);
    }
    Post(*d, TWaveOutEvent::Open, nullptr);
    handle = d;
    return WaveResult::Ok;
}

uint32_t WaveOutPrepareHeader(TWaveOutHandle handle, TWaveBlock* block, uint32_t size) {
    if (!Known(handle))
        return WaveResult::InvalidHandle;
    if (!ValidBlock(block, size))
        return WaveResult::InvalidParam;
    std::lock_guard lock(handle->Mutex);
    block->Flags |= WaveBlockPrepared;
    return WaveResult::Ok;
}

uint32_t WaveOutUnprepareHeader(TWaveOutHandle handle, TWaveBlock* block, uint32_t size) {
    if (!Known(handle))
        return WaveResult::InvalidHandle;
    if (!ValidBlock(block, size))
        return WaveResult::InvalidParam;
    std::lock_guard lock(handle->Mutex);
    if (block->Flags & WaveBlockInQueue)
        return WaveResult::StillPlaying;
    block->Flags &= ~WaveBlockPrepared;
    return WaveResult::Ok;
}

uint32_t WaveOutWrite(TWaveOutHandle handle, TWaveBlock* block, uint32_t size) {
    if (!Known(handle))
        return WaveResult::InvalidHandle;
    if (!ValidBlock(block, size))
        return WaveResult::InvalidParam;
    std::lock_guard lock(handle->Mutex);
    if (!(block->Flags & WaveBlockPrepared))
        return WaveResult::Unprepared;
    if (block->Flags & WaveBlockInQueue)
        return WaveResult::StillPlaying;
    block->Flags = (block->Flags & ~WaveBlockDone) | WaveBlockInQueue;
    handle->Queue.push_back({block, 0, 0});
    Wake(*handle);
    return WaveResult::Ok;
}

uint32_t WaveOutReset(TWaveOutHandle handle) {
    return RunCommand(handle, TWaveOutDevice::TCommand::Reset);
}

uint32_t WaveOutPause(TWaveOutHandle handle) {
    return RunCommand(handle, TWaveOutDevice::TCommand::Pause);
}

uint32_t WaveOutRestart(TWaveOutHandle handle) {
    return RunCommand(handle, TWaveOutDevice::TCommand::Restart);
}

uint32_t WaveOutClose(TWaveOutHandle handle) {
    if (!Known(handle))
        return WaveResult::InvalidHandle;
    TWaveOutDevice* d = handle;
    {
        std::lock_guard lock(d->Mutex);
        if (!d->Queue.empty())
            return WaveResult::StillPlaying;
        d->Quit = true;
        Wake(*d);
    }
    d->Writer.join();
    {
        std::lock_guard lock(HandlesMutex());
        Handles().erase(d);
    }
    snd_pcm_close(d->Pcm);
    ::close(d->WakeFd);
    Post(*d, TWaveOutEvent::Close, nullptr);
    delete d;
    return WaveResult::Ok;
}
