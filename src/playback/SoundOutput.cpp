#include "playback/SoundOutput.h"

#include "platform/Exception.h"
#include "platform/Translation.h"
#include "playback/SpeakerOrder.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include <poll.h>
#include <unistd.h>

namespace {

// ALSA reports its own failures on stderr; ours reach the user as result codes instead.
void SilentAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

// alsa-lib keeps the handler for the process; setting the same one again changes nothing.
void InstallErrorHandler() {
    snd_lib_error_set_handler(SilentAlsaErrors);
}

// Room for the caller's pauses between writes (it feeds the device from its event loop).
constexpr unsigned BufferLatencyUs = 400000;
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

std::vector<OutputListing::DeviceHint> ReadHints() {
    InstallErrorHandler();
    std::vector<OutputListing::DeviceHint> hints;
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

} // namespace

namespace OutputListing {

Servers RunningServers() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const fs::path runtimeDir =
        runtime && *runtime ? fs::path(runtime) : fs::path("/run/user") / std::to_string(getuid());
    auto set = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value && *value;
    };
    Servers servers;
    servers.Pulse = set("PULSE_SERVER") || fs::exists(runtimeDir / "pulse" / "native", ec) ||
                    fs::exists("/run/pulse/native", ec);
    servers.PipeWire = set("PIPEWIRE_REMOTE") || fs::exists(runtimeDir / "pipewire-0", ec);
    servers.Jack = fs::exists("/dev/shm/jack-shm-registry", ec);
    return servers;
}

std::vector<ListedDevice> SelectOutputs(const std::vector<DeviceHint>& hints,
                                        const Servers& servers) {
    // "default" is the system's choice, opened when none is made; the others address a card's raw
    // device or one channel pair, share or convert for other PCMs, or discard the sound.
    static const std::set<std::string> leftOut = {
        "default",    "null",  "hw",     "plughw",   "dmix",      "dsnoop", "front",   "rear",
        "center_lfe", "side",  "iec958", "spdif",    "usbstream", "modem",  "lavrate", "samplerate",
        "speexrate",  "speex", "upmix",  "vdownmix", "oss",       "a52"};
    std::vector<ListedDevice> devices;
    for (const DeviceHint& hint : hints) {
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
    const auto fallback = std::find_if(hints.begin(), hints.end(), [](const DeviceHint& hint) {
        return hint.Name == "default" && hint.IoId != "Input";
    });
    if (devices.empty() && fallback != hints.end())
        devices.push_back(
            {fallback->Name, fallback->Description.empty()
                                 ? std::string(DefaultOutputName)
                                 : ProductName(fallback->Description, fallback->Name)});
    return devices;
}

std::string PlaybackPcm(const std::string& pcmName) {
    // A card's own device PCMs take only the formats of the hardware; the plug layer converts.
    static const std::set<std::string> rawCardPcms = {
        "hw", "hdmi", "front", "rear", "center_lfe", "side", "iec958", "spdif", "dmix"};
    const std::string base = pcmName.substr(0, pcmName.find(':'));
    if (!rawCardPcms.count(base) && !base.starts_with("surround"))
        return pcmName;
    return "plug:'" + pcmName + "'";
}

} // namespace OutputListing

std::vector<OutputListing::ListedDevice> OutputListing::ListOutputs() {
    return SelectOutputs(ReadHints(), RunningServers());
}

void PlaybackDevices::RefreshDevices() {
    Devices = OutputListing::ListOutputs();
}

std::string PlaybackDevices::StoredDevice(const std::string& stored) const {
    const auto byPcm = [&](const PlaybackDevice& d) {
        return d.PcmName == stored;
    };
    const auto byShownName = [&](const PlaybackDevice& d) {
        return d.ProductName == stored;
    };
    if (stored.empty() || std::any_of(Devices.begin(), Devices.end(), byPcm))
        return stored;
    const auto shown = std::find_if(Devices.begin(), Devices.end(), byShownName);
    return shown != Devices.end() ? shown->PcmName : stored;
}

namespace {

// What went wrong with the output, in the words the user reads before the step that failed.
enum class Fault { Unspecified, InUse, InvalidHandle, NoDriver, NoMemory, FormatNotSupported };
constexpr const char* FaultTexts[] = {TranslatableText("Unspecified error"),
                                      TranslatableText("Another program is using the soundcard"),
                                      TranslatableText("Device handle is invalid"),
                                      TranslatableText("No device driver present"),
                                      TranslatableText("Memory allocation error"),
                                      TranslatableText("WAV device not supported")};

[[noreturn]] void RaiseFault(Fault fault, const std::string& step) {
    throw WaveError(std::string(Translated(FaultTexts[static_cast<int>(fault)])) + "\r\n" + step);
}

constexpr const char* OpeningContext = TranslatableText("Opening wave device");

// Whether `deviceName` may be opened: the system's default, or a listed output. A machine
// without any output is told so in words, not by a device name. The list is read once.
void CheckListed(const std::string& deviceName) {
    const auto devices = OutputListing::ListOutputs();
    if (devices.empty())
        throw WaveError(Translated("No sound output is available"));
    if (deviceName != SoundOutput::DefaultDevice &&
        std::none_of(devices.begin(), devices.end(),
                     [&](const auto& d) { return d.PcmName == deviceName; }))
        RaiseFault(Fault::NoDriver, FillIn(Translated("Opening wave device \"%1\""), {deviceName}));
}

// The ALSA sample format that plays `format` as it stands; false when there is none. Fewer
// valid bits than the container holds stand in its top bits: the container's format plays them.
bool AlsaFormat(const SoundOutput::Format& format, snd_pcm_format_t& alsaFormat) {
    static constexpr snd_pcm_format_t integers[] = {SND_PCM_FORMAT_U8, SND_PCM_FORMAT_S16_LE,
                                                    SND_PCM_FORMAT_S24_3LE, SND_PCM_FORMAT_S32_LE};
    const unsigned bytes = format.containerBytes;
    if (format.channels == 0 || format.channels > SoundOutput::MaxChannels ||
        format.sampleRate == 0 || format.bitsPerSample == 0 || format.bitsPerSample > bytes * 8)
        return false;
    if (format.kind == SoundOutput::SampleKind::Float) {
        alsaFormat = bytes == 4 ? SND_PCM_FORMAT_FLOAT_LE : SND_PCM_FORMAT_FLOAT64_LE;
        return format.bitsPerSample == bytes * 8 && (bytes == 4 || bytes == 8);
    }
    if (bytes < 1 || bytes > 4)
        return false;
    alsaFormat = integers[bytes - 1];
    return true;
}

snd_pcm_t* OpenPcm(const std::string& pcmName) {
    snd_pcm_t* opened = nullptr;
    if (const int error =
            snd_pcm_open(&opened, pcmName.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
        error < 0)
        RaiseFault(error == -EBUSY || error == -EAGAIN ? Fault::InUse
                   : error == -ENOMEM                  ? Fault::NoMemory
                                                       : Fault::NoDriver,
                   Translated(OpeningContext));
    return opened;
}

// `pcmName` opened for `alsaFormat`, or else through the plug layer (a sound server's or a
// plugin's PCM may take fewer formats than the plug layer converts from); null when neither
// takes it.
snd_pcm_t* OpenTaking(const std::string& pcmName, snd_pcm_format_t alsaFormat,
                      const SoundOutput::Format& format) {
    for (const std::string& name : {pcmName, "plug:'" + pcmName + "'"}) {
        if (name != pcmName && pcmName.starts_with("plug:"))
            break;
        snd_pcm_t* opened = OpenPcm(name);
        if (snd_pcm_set_params(opened, alsaFormat, SND_PCM_ACCESS_RW_INTERLEAVED, format.channels,
                               format.sampleRate, 1, BufferLatencyUs) >= 0)
            return opened;
        snd_pcm_close(opened);
    }
    return nullptr;
}

// ALSA's channel position of each speaker of a channel mask, in the order of its bits.
constexpr unsigned AlsaPositions[] = {
    SND_CHMAP_FL,  SND_CHMAP_FR,  SND_CHMAP_FC,  SND_CHMAP_LFE, SND_CHMAP_RL,  SND_CHMAP_RR,
    SND_CHMAP_FLC, SND_CHMAP_FRC, SND_CHMAP_RC,  SND_CHMAP_SL,  SND_CHMAP_SR,  SND_CHMAP_TC,
    SND_CHMAP_TFL, SND_CHMAP_TFC, SND_CHMAP_TFR, SND_CHMAP_TRL, SND_CHMAP_TRC, SND_CHMAP_TRR};

unsigned AlsaPosition(Speaker speaker) {
    const auto bit = static_cast<size_t>(speaker);
    return bit < std::size(AlsaPositions) ? AlsaPositions[bit] : unsigned{SND_CHMAP_UNKNOWN};
}

Speaker SpeakerAt(unsigned alsaPosition) {
    if (alsaPosition == SND_CHMAP_MONO)
        return Speaker::FrontCenter;
    const auto* found = std::find(std::begin(AlsaPositions), std::end(AlsaPositions), alsaPosition);
    return found != std::end(AlsaPositions)
               ? static_cast<Speaker>(found - std::begin(AlsaPositions))
               : Speaker::Unknown;
}

// The order in which `opened` takes the channels of `format`: none to change when the device
// takes the file's own order as its channel map; else its own map, or ALSA's usual order when
// it tells none (a sound server's PCM: it then maps 6 channels as FL FR RL RR FC LFE).
std::vector<unsigned> DeviceRoute(snd_pcm_t* opened, const SoundOutput::Format& format) {
    if (format.channels <= 2)
        return {};
    const std::vector<Speaker> file = FileSpeakers(format.channels, format.channelMask);
    std::vector<unsigned> storage(1 + format.channels);
    auto* map = reinterpret_cast<snd_pcm_chmap_t*>(storage.data());
    map->channels = format.channels;
    for (unsigned i = 0; i < format.channels; ++i)
        map->pos[i] = AlsaPosition(file[i]);
    if (snd_pcm_set_chmap(opened, map) >= 0)
        return {};
    std::vector<Speaker> device;
    if (snd_pcm_chmap_t* current = snd_pcm_get_chmap(opened)) {
        for (unsigned i = 0; i < current->channels; ++i)
            device.push_back(SpeakerAt(current->pos[i]));
        std::free(current);
    }
    if (device.size() != format.channels ||
        std::all_of(device.begin(), device.end(), [](Speaker s) { return s == Speaker::Unknown; }))
        device = AlsaDefaultSpeakers(format.channels);
    return ChannelRoute(file, device);
}

void TakeWakeUps(snd_pcm_t* pcm) {
    // A plugin (a sound server's among them) learns how much room its stream has from the
    // wake-ups on its descriptors; without them it reports a full device until the stream runs
    // dry.
    pollfd fds[16];
    const int count = snd_pcm_poll_descriptors(pcm, fds, 16);
    if (count <= 0 || ::poll(fds, static_cast<nfds_t>(count), 0) < 0)
        return;
    unsigned short revents = 0;
    snd_pcm_poll_descriptors_revents(pcm, fds, static_cast<unsigned>(count), &revents);
}

} // namespace

SoundOutput::~SoundOutput() {
    close();
}

void SoundOutput::open(const std::string& deviceName, const Format& format,
                       const std::string& source) {
    if (pcm)
        close();
    CheckListed(deviceName);
    const std::string formatContext =
        source.empty() ? std::string(Translated(OpeningContext))
                       : FillIn(Translated("Opening wave device for \"%1\""), {source});
    snd_pcm_format_t alsaFormat{};
    if (!AlsaFormat(format, alsaFormat))
        RaiseFault(Fault::FormatNotSupported, formatContext);
    InstallErrorHandler();
    const std::string pcmName = OutputListing::PlaybackPcm(deviceName);
    snd_pcm_t* opened = OpenTaking(pcmName, alsaFormat, format);
    bool narrow = false;
    if (!opened && alsaFormat == SND_PCM_FORMAT_FLOAT64_LE) {
        // Sound servers take 32-bit float but not 64-bit, and the plug layer converts neither
        // into the other: the samples are narrowed here.
        opened = OpenTaking(pcmName, SND_PCM_FORMAT_FLOAT_LE, format);
        narrow = opened != nullptr;
    }
    if (!opened)
        RaiseFault(Fault::FormatNotSupported, formatContext);
    // Start with the first frames written: a short track may never fill the buffer.
    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    if (snd_pcm_sw_params_current(opened, sw) >= 0 &&
        snd_pcm_sw_params_set_start_threshold(opened, sw, 1) >= 0)
        snd_pcm_sw_params(opened, sw);
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    canPause = snd_pcm_hw_params_current(opened, hw) >= 0 && snd_pcm_hw_params_can_pause(hw);
    route = DeviceRoute(opened, format);
    pcm = opened;
    narrowDoubles = narrow;
    channels = format.channels;
    frameBytes = format.FrameBytes();
    rate = format.sampleRate;
    paused = false;
    written = played = reported = clockBase = 0;
    clockRunning = false;
}

size_t SoundOutput::write(const uint8_t* data, size_t bytes) {
    if (!pcm)
        RaiseFault(Fault::InvalidHandle, Translated("Playing WAV data"));
    auto frames = static_cast<snd_pcm_uframes_t>(bytes / frameBytes);
    if (frames == 0 || paused)
        return 0;
    TakeWakeUps(pcm);
    // No more than the room there is: ALSA refuses a larger write while the room is below a
    // period, and a sound server that waits for a full buffer before it plays (after an
    // underrun) would then wait for ever.
    if (const snd_pcm_sframes_t room = snd_pcm_avail_update(pcm); room >= 0)
        frames = std::min(frames, static_cast<snd_pcm_uframes_t>(room));
    if (frames == 0)
        return 0;
    if (!route.empty()) {
        frames = std::min<snd_pcm_uframes_t>(frames, RoutedBytes / frameBytes);
        RouteChannels(data, routed.data(), frames, frameBytes / channels, route);
        data = routed.data();
    }
    if (narrowDoubles) {
        frames = std::min<snd_pcm_uframes_t>(frames, NarrowedSamples / channels);
        for (size_t i = 0; i < frames * channels; ++i) {
            double sample = 0;
            std::memcpy(&sample, data + i * sizeof sample, sizeof sample);
            narrowed[i] = static_cast<float>(sample);
        }
        data = reinterpret_cast<const uint8_t*>(narrowed.data());
    }
    snd_pcm_sframes_t n = snd_pcm_writei(pcm, data, frames);
    if (n == -EPIPE || n == -ESTRPIPE) {
        // The device ran dry before these frames came (underrun) or was suspended: everything
        // before them has played; restart it and write them again.
        if (snd_pcm_recover(pcm, static_cast<int>(n), 1) >= 0) {
            framesPlayed();
            n = snd_pcm_writei(pcm, data, frames);
        }
    }
    if (n == -EAGAIN)
        return 0;
    if (n < 0)
        RaiseFault(Fault::Unspecified, Translated("Playing WAV data"));
    if (!clockRunning && n > 0)
        startClock(played);
    written += static_cast<uint64_t>(n);
    return static_cast<size_t>(n) * frameBytes;
}

void SoundOutput::startClock(uint64_t at) {
    clockBase = at;
    clockStart = Clock::now();
    clockRunning = true;
}

uint64_t SoundOutput::framesPlayed() {
    if (!pcm || paused)
        return played;
    snd_pcm_sframes_t delay = 0;
    uint64_t byDevice = written;
    // A device that ran dry (its delay cannot be read) has played everything written.
    if (snd_pcm_delay(pcm, &delay) >= 0 && delay > 0)
        byDevice -= std::min<uint64_t>(static_cast<uint64_t>(delay), written);
    if (byDevice != reported) {
        reported = byDevice;
        startClock(byDevice);
    }
    uint64_t byClock = 0;
    if (clockRunning) {
        const auto elapsedUs =
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - clockStart);
        byClock = clockBase + static_cast<uint64_t>(elapsedUs.count()) * rate / 1'000'000;
    }
    played = std::max(played, std::min(written, std::max(byDevice, byClock)));
    return played;
}

void SoundOutput::pause() {
    if (!pcm)
        RaiseFault(Fault::InvalidHandle, Translated("While pausing"));
    if (paused)
        return;
    framesPlayed();
    if (canPause && snd_pcm_state(pcm) == SND_PCM_STATE_RUNNING && snd_pcm_pause(pcm, 1) < 0)
        RaiseFault(Fault::Unspecified, Translated("While pausing"));
    // A device that cannot pause plays out what it holds; nothing more is written.
    paused = true;
    clockRunning = false;
}

void SoundOutput::resume() {
    if (!pcm)
        RaiseFault(Fault::InvalidHandle, "While restarting");
    if (!paused)
        return;
    if (snd_pcm_state(pcm) == SND_PCM_STATE_PAUSED && snd_pcm_pause(pcm, 0) < 0)
        RaiseFault(Fault::Unspecified, "While restarting");
    paused = false;
    if (written > played)
        startClock(played);
}

void SoundOutput::close() {
    if (!pcm)
        return;
    snd_pcm_drop(pcm);
    snd_pcm_close(pcm);
    pcm = nullptr;
    paused = false;
    clockRunning = false;
}
