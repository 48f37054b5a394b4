#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioDevice;

// Mono PCM at 44100 Hz, immutable once made. The OpenAL buffer is made on first use on a device and
// belongs to that device: a clip outlives devices and uploads again on the next one.
class SoundClip {
  public:
    static constexpr int sampleRate = 44100;

    SoundClip(std::string name, std::vector<float> samples);
    SoundClip(std::string name, const std::vector<std::int16_t>& samples);
    ~SoundClip();
    SoundClip(const SoundClip&) = delete;
    SoundClip& operator=(const SoundClip&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    std::size_t frameCount() const { return samples_.size(); }
    float duration() const { return static_cast<float>(samples_.size()) / sampleRate; }

    // Legal only while `device` is the open device; 0 if the upload failed.
    unsigned bufferOn(AudioDevice& device) const;

  private:
    std::string name_;
    std::vector<float> samples_;
    mutable unsigned buffer_ = 0;
    mutable std::uint64_t bufferEpoch_ = 0;
};

} // namespace engine
