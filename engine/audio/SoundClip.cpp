/*
 * Keeps a clip's samples and uploads them on demand, pairing the buffer id with the epoch of the
 * device that made it, so that an id left from an earlier device is neither played nor deleted on
 * a later one.
 */
#include "engine/audio/SoundClip.h"

#include "engine/audio/AudioDevice.h"

namespace engine {

SoundClip::SoundClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {}

SoundClip::SoundClip(std::string name, const std::vector<std::int16_t>& samples) : name_(std::move(name)) {
    samples_.reserve(samples.size());
    // -32768 maps to exactly -1 and 32767 to just under 1.
    for (std::int16_t s : samples) samples_.push_back(static_cast<float>(s) / 32768.0f);
}

SoundClip::~SoundClip() {
    AudioDevice* device = AudioDevice::current();
    if (buffer_ != 0 && device && device->epoch() == bufferEpoch_) device->deleteBuffer(buffer_);
}

unsigned SoundClip::bufferOn(AudioDevice& device) const {
    // A failed upload leaves buffer_ at 0, so the next call tries again.
    if (buffer_ == 0 || bufferEpoch_ != device.epoch()) {
        buffer_ = device.uploadBuffer(samples_);
        bufferEpoch_ = device.epoch();
    }
    return buffer_;
}

} // namespace engine
