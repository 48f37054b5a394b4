#pragma once
#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipBank.h"
#include "engine/runtime/Runtime.h"

#include <memory>
#include <vector>

namespace engine {

// The program's sound: one device for the whole run and the clips by name. Owned by the runtime as a
// service, so it outlives every scene and with them every voice.
class AudioService : public Service {
  public:
    // The runtime's service, made on first use: a loopback device when the run is headless, the
    // default device otherwise.
    static AudioService& of(Runtime& runtime);

    explicit AudioService(AudioDevice::Mode mode);
    // Without any device: sources stay silent.
    AudioService();
    ~AudioService() override;

    // Null when no device at all could be opened; sources then stay silent.
    AudioDevice* device() const { return device_.get(); }
    // Starts as every synthesised clip; content may add more.
    ClipBank& clips() { return clips_; }

    // The listener gain; kept here too, so that it holds even without a device.
    void setGlobalVolume(float volume);
    float globalVolume() const { return globalVolume_; }

    // A loopback device mixes only when asked: this mixes `seconds` of real time so that sounds end
    // and free their sources at the pace they would with speakers. Nothing to do on a real device.
    void advance(float seconds);
    // What the last advance mixed (interleaved stereo), for tests that listen to a run.
    const std::vector<float>& lastMix() const { return lastMix_; }

  private:
    // Shared by runtimes alive at the same time: OpenAL has one current device per process.
    std::shared_ptr<AudioDevice> device_;
    ClipBank clips_;
    float globalVolume_ = 1.0f;
    double pendingFrames_ = 0;
    std::vector<float> lastMix_;
};

} // namespace engine
