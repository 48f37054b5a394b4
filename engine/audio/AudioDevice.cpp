/*
 * Opens an OpenAL device and context, falling back from the system output to a loopback device,
 * and owns the clip buffers uploaded to it. Opening picks the device and the constructor makes its
 * context current, which the later al calls rely on. On a loopback device nothing is mixed until
 * renderLoopback asks for frames. File-level variables hold the open device and the epoch counter,
 * so devices must be opened and closed one after another.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/SoundClip.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alext.h>
#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

// Set by the constructor and cleared by the destructor; current() and the check in open() both
// read it.
AudioDevice* openDevice = nullptr;
// Not reset when a device closes, so epochs do not repeat: the first device gets 1, the next one
// 2.
std::uint64_t lastEpoch = 0;

// Entry points of the loopback extension, looked up once on first use. They stay null when the
// extension is absent, which usable() turns into a single test.
struct LoopbackApi {
    LPALCLOOPBACKOPENDEVICESOFT openDevice = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT isFormatSupported = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;

    static const LoopbackApi& get() {
        static const LoopbackApi api = [] {
            LoopbackApi a;
            if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return a;
            a.openDevice = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
                alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
            a.isFormatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
                alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
            a.render =
                reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
            return a;
        }();
        return api;
    }
    bool usable() const { return openDevice && isFormatSupported && render; }
};

} // namespace

AudioDevice* AudioDevice::current() { return openDevice; }

void AudioDevice::sayNoSoundOutput(const std::string& reason) {
    static std::atomic<bool> said{false};
    // exchange returns the old value, so just the first caller gets past this line, even when
    // several threads arrive together.
    if (said.exchange(true)) return;
    logInfo("audio: ", reason, "; the game runs without sound output");
}

std::unique_ptr<AudioDevice> AudioDevice::open(Mode mode, int sourceCount) {
    assert(!openDevice && "only one AudioDevice may be open at a time");
    std::string fallbackReason = "headless run";
    if (mode == Mode::Default) {
        if (ALCdevice* device = alcOpenDevice(nullptr)) {
            // OpenAL reads attributes as key and value pairs up to the closing 0.
            const ALCint attributes[] = {ALC_FREQUENCY, sampleRate, 0};
            if (ALCcontext* context = alcCreateContext(device, attributes))
                return std::unique_ptr<AudioDevice>(
                    new AudioDevice(device, context, false, false, sourceCount));
            // The real device is closed before control falls through to the loopback path, which
            // opens its own.
            alcCloseDevice(device);
            fallbackReason = "the default sound device refused a context";
        } else {
            fallbackReason = "no sound device could be opened";
        }
    }

    const LoopbackApi& api = LoopbackApi::get();
    if (!api.usable()) {
        logError("audio: OpenAL has no loopback device (ALC_SOFT_loopback); sound is off");
        return nullptr;
    }
    ALCdevice* device = api.openDevice(nullptr);
    if (!device) {
        logError("audio: the OpenAL loopback device did not open; sound is off");
        return nullptr;
    }
    // Float output is preferred; without it the device renders 16-bit samples, which
    // renderLoopback converts.
    const bool floatRender = api.isFormatSupported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT);
    // No HRTF: the loopback mix is measured by tests and must be a plain stereo pan.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 floatRender ? ALC_FLOAT_SOFT : ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        logError("audio: the OpenAL loopback device refused a context; sound is off");
        return nullptr;
    }
    // Logged only once the loopback context exists, because the failures above report that sound
    // is off instead.
    sayNoSoundOutput(fallbackReason);
    return std::unique_ptr<AudioDevice>(new AudioDevice(device, context, true, floatRender, sourceCount));
}

AudioDevice::AudioDevice(ALCdevice* device, ALCcontext* context, bool loopback, bool floatRender,
                         int sourceCount)
    : device_(device), context_(context), loopback_(loopback), floatRender_(floatRender),
      epoch_(++lastEpoch) {
    // The context must be current before the calls below, since extension queries, the listener
    // gain and sources all act on the current context.
    alcMakeContextCurrent(context_);
    floatBuffers_ = alIsExtensionPresent("AL_EXT_FLOAT32");
    alListenerf(AL_GAIN, globalVolume_);
    sources_ = std::make_unique<SourcePool>(sourceCount);
    openDevice = this;
}

AudioDevice::~AudioDevice() {
    // The order matters: OpenAL does not delete a buffer that a source still uses, so the sources
    // go first. Buffers then need the context to be current, and the context has to go before its
    // device.
    sources_.reset();
    if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
    openDevice = nullptr;
}

std::vector<float> AudioDevice::renderLoopback(int frames) {
    if (!loopback_ || frames <= 0) return {};
    // A frame holds one sample per channel, so 441 frames need 882 floats.
    std::vector<float> out(static_cast<size_t>(frames) * channels);
    const LoopbackApi& api = LoopbackApi::get();
    if (floatRender_) {
        api.render(device_, out.data(), frames);
        return out;
    }
    std::vector<ALshort> pcm(out.size());
    api.render(device_, pcm.data(), frames);
    // Dividing by 32768 maps the lowest short, -32768, to exactly -1 and the highest, 32767, to
    // just under 1.
    std::transform(pcm.begin(), pcm.end(), out.begin(), [](ALshort s) { return s / 32768.0f; });
    return out;
}

void AudioDevice::setGlobalVolume(float volume) {
    // Negative, infinite and NaN volumes all become 0; NaN does so because it fails the
    // comparison.
    globalVolume_ = volume > 0.0f && std::isfinite(volume) ? volume : 0.0f;
    alListenerf(AL_GAIN, globalVolume_);
}

unsigned AudioDevice::uploadBuffer(const std::vector<float>& samples) {
    if (samples.empty()) return 0;
    // Clears any error left by earlier calls, so that the checks below judge this upload alone.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        logError("audio: no OpenAL buffer could be made for a clip");
        return 0;
    }
    const auto bytes = [](size_t count, size_t size) { return static_cast<ALsizei>(count * size); };
    if (floatBuffers_) {
        alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, samples.data(), bytes(samples.size(), sizeof(float)),
                     SoundClip::sampleRate);
    } else {
        std::vector<ALshort> pcm(samples.size());
        std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
            // Clamping first keeps loud samples from wrapping around in the cast: 1.5 becomes
            // 32767, and -1 becomes -32767.
            return static_cast<ALshort>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        });
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), bytes(pcm.size(), sizeof(ALshort)),
                     SoundClip::sampleRate);
    }
    if (alGetError() != AL_NO_ERROR) {
        // The buffer is not in buffers_ yet, so the destructor would not free it.
        alDeleteBuffers(1, &buffer);
        logError("audio: OpenAL refused the samples of a clip");
        return 0;
    }
    buffers_.push_back(buffer);
    return buffer;
}

void AudioDevice::deleteBuffer(unsigned buffer) {
    auto it = std::find(buffers_.begin(), buffers_.end(), buffer);
    // Ignores 0, which a failed upload returns, and buffers that were already deleted.
    if (it == buffers_.end()) return;
    buffers_.erase(it);
    // Sources let go of the buffer first, because OpenAL refuses to delete one that is attached.
    sources_->detachBuffer(buffer);
    alDeleteBuffers(1, &buffer);
}

} // namespace engine
