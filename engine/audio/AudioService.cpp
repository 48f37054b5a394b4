/*
 * Gives each runtime a sound service, made on first request, and lets services alive together
 * share one device. The service chooses between no device, loopback and real output from the
 * runtime's configuration. Volume goes through the device when there is one, and advance drives
 * the mixing of a loopback device.
 */
#include "engine/audio/AudioService.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
// Holds the device weakly, so it closes with the last service using it and a later service opens a
// new one.
std::weak_ptr<AudioDevice>& sharedDevice() {
    static std::weak_ptr<AudioDevice> device;
    return device;
}

// Synthesised once per process: every runtime starts from the same clips.
const ClipBank& synthesisedClips() {
    static const ClipBank bank = ClipBank::synthesised();
    return bank;
}
} // namespace

AudioService& AudioService::of(Runtime& runtime) {
    if (AudioService* service = runtime.service<AudioService>()) return *service;
    if (!runtime.config().sound) {
        if (!runtime.config().silentReason.empty()) AudioDevice::sayNoSoundOutput(runtime.config().silentReason);
        return runtime.setService(std::make_unique<AudioService>());
    }
    const auto mode = runtime.config().headless ? AudioDevice::Mode::Loopback : AudioDevice::Mode::Default;
    return runtime.setService(std::make_unique<AudioService>(mode));
}

AudioService::AudioService(AudioDevice::Mode mode) : clips_(synthesisedClips()) {
    device_ = sharedDevice().lock();
    // No shared device but a current one means that other code opened it; opening a second would
    // break the rule of one at a time.
    if (!device_ && AudioDevice::current()) {
        logError("audio: a sound device is already open outside the runtime; this run stays silent");
    } else if (!device_) {
        device_ = AudioDevice::open(mode);
        sharedDevice() = device_;
    }
    // A shared device may already have another gain, so the service adopts it.
    if (device_) globalVolume_ = device_->globalVolume();
}

AudioService::AudioService() : clips_(synthesisedClips()) {}

AudioService::~AudioService() = default;

void AudioService::setGlobalVolume(float volume) {
    if (device_) {
        device_->setGlobalVolume(volume);
        globalVolume_ = device_->globalVolume();
    } else {
        globalVolume_ = volume > 0.0f ? volume : 0.0f;
    }
}

void AudioService::advance(float seconds) {
    if (!device_ || device_->hasOutput() || !(seconds > 0.0f)) return;
    // Whole frames are mixed and the fraction is carried over. Steps of 0.03125 s are 1378.125
    // frames: seven calls mix 1378 and the eighth 1379.
    pendingFrames_ += static_cast<double>(seconds) * AudioDevice::sampleRate;
    const int frames = static_cast<int>(pendingFrames_);
    pendingFrames_ -= frames;
    lastMix_ = device_->renderLoopback(frames);
}

} // namespace engine
