#pragma once
#include "engine/audio/SourcePool.h"

#include <AL/alc.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The program's one OpenAL device and context (OpenAL keeps one current context per process, so
// only one device may be open at a time). Voices and clip buffers must not outlive it.
class AudioDevice {
  public:
    enum class Mode {
        Default,  // the system's sound output; a loopback device where none opens
        Loopback, // mixes only into renderLoopback (headless runs, tests)
    };
    static constexpr int sampleRate = 44100;
    static constexpr int channels = 2;
    static constexpr int defaultSourceCount = 32;

    // Null only when OpenAL cannot make even a loopback device; the game then runs silent.
    static std::unique_ptr<AudioDevice> open(Mode mode, int sourceCount = defaultSourceCount);
    // The open device, or null.
    static AudioDevice* current();
    // The one line a run without sound output logs (once per process, however often it is said).
    static void sayNoSoundOutput(const std::string& reason);

    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool hasOutput() const { return !loopback_; }
    // Mixes the next `frames` frames: interleaved stereo floats in [-1, 1]. Empty on a device with
    // real output, whose mixing the system drives.
    std::vector<float> renderLoopback(int frames);

    // The listener gain: scales every voice; 0 silences, 1 is unity.
    void setGlobalVolume(float volume);
    float globalVolume() const { return globalVolume_; }

    SourcePool& sources() { return *sources_; }
    const SourcePool& sources() const { return *sources_; }

    // Changes with every device opened, so that a clip knows its buffer belongs to an old one.
    std::uint64_t epoch() const { return epoch_; }
    unsigned uploadBuffer(const std::vector<float>& samples);
    void deleteBuffer(unsigned buffer);

  private:
    AudioDevice(ALCdevice* device, ALCcontext* context, bool loopback, bool floatRender, int sourceCount);

    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
    bool floatRender_;
    bool floatBuffers_;
    float globalVolume_ = 1.0f;
    std::uint64_t epoch_;
    std::unique_ptr<SourcePool> sources_;
    std::vector<unsigned> buffers_;
};

} // namespace engine
