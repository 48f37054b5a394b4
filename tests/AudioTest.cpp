/*
 * Exercises the audio device and its voices by rendering into memory, so that exact samples can be
 * measured without a speaker. Playback moves on by what is rendered, which lets tests place events
 * at known times in a clip. Each test plays sine clips through voices made on the device, then
 * compares level, pitch or playing state. Voices are built on a device and are declared so that
 * they go before it does.
 */
#include "AudioSignal.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/Voice.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace audiotest;

namespace {

class LoopbackAudio : public testing::Test {
  protected:
    void SetUp() override { open(AudioDevice::defaultSourceCount); }
    void open(int sources) {
        // The old device is closed before the next is opened. Assigning alone would keep both open
        // for a moment.
        device.reset();
        device = AudioDevice::open(AudioDevice::Mode::Loopback, sources);
        ASSERT_NE(device, nullptr);
    }
    // Left channel of the next `seconds`; the first `settle` seconds are dropped, so that the mixer's
    // gain ramps are over.
    std::vector<float> hear(float seconds, float settle = 0.05f) {
        // The dropped part still moves playback on, so settling counts toward a clip's length:
        // hear(0.2f) leaves a voice 0.25 s in.
        device->renderLoopback(static_cast<int>(settle * rate));
        return leftChannel(device->renderLoopback(static_cast<int>(seconds * rate)));
    }
    std::unique_ptr<AudioDevice> device;
};

TEST_F(LoopbackAudio, PitchScalesTheFrequency) {
    auto clip = sineClip(441.0f, 2.0f);
    for (float pitch : {1.0f, 0.5f, 2.0f}) {
        Voice voice(*device);
        voice.setClip(clip);
        voice.setLoop(true);
        voice.setPitch(pitch);
        voice.play();
        // One crossing more or less over half a second is 2 Hz, inside the 1% allowed even at half
        // pitch, where that is 2.2 Hz.
        EXPECT_NEAR(zeroCrossingHz(hear(0.5f)), 441.0f * pitch, 441.0f * pitch * 0.01f) << "pitch " << pitch;
    }
}

TEST_F(LoopbackAudio, VoiceVolumeMuteAndGlobalVolumeScaleTheAmplitude) {
    auto clip = sineClip(441.0f, 1.0f);
    Voice reference(*device);
    reference.setClip(clip);
    reference.setLoop(true);
    reference.play();
    // The level at full settings. The cases are judged as ratios to it, so the mixer's own gain
    // does not matter.
    const float unity = rms(hear(0.25f));
    ASSERT_GT(unity, 0.1f);
    // Stopped so that only the voice under test is left in the mix.
    reference.stop();

    struct Case {
        const char* what;
        float volume, global;
        bool mute;
        float ratio;
    };
    for (const Case& c :
         {Case{"half volume", 0.5f, 1, false, 0.5f}, Case{"half global", 1, 0.5f, false, 0.5f},
          Case{"both halves", 0.5f, 0.5f, false, 0.25f}, Case{"global zero", 1, 0, false, 0},
          Case{"muted", 1, 1, true, 0}, Case{"volume above one clamps", 3, 1, false, 1}}) {
        Voice voice(*device);
        voice.setClip(clip);
        voice.setLoop(true);
        voice.play();
        hear(0.1f);
        // Changed while playing: settings must reach sources that already sound.
        voice.setVolume(c.volume);
        voice.setMute(c.mute);
        device->setGlobalVolume(c.global);
        // Voice and global volume multiply: 0.5 and 0.5 leave 0.25 of the reference.
        EXPECT_NEAR(rms(hear(0.25f)) / unity, c.ratio, 0.01f) << c.what;
        // A voice at zero volume or muted goes on playing unheard; it is not stopped.
        EXPECT_TRUE(voice.isPlaying()) << c.what;
        // The global volume belongs to the device, which the cases share, so it must be put back
        // before the next one.
        device->setGlobalVolume(1);
    }
}

TEST_F(LoopbackAudio, UnmuteResumesAtTheVoiceVolume) {
    Voice voice(*device);
    voice.setClip(sineClip(441.0f, 1.0f));
    voice.setLoop(true);
    voice.setVolume(0.5f);
    voice.setMute(true);
    voice.play();
    EXPECT_LT(peak(hear(0.1f)), 1e-6f);
    voice.setMute(false);
    // Half of the clip's 0.5 amplitude has an RMS near 0.18, so the sound is back without a new
    // play.
    EXPECT_GT(rms(hear(0.1f)), 0.1f);
    EXPECT_FLOAT_EQ(voice.volume(), 0.5f);
}

TEST_F(LoopbackAudio, LoopPlaysPastTheClipEndAndNonLoopStops) {
    auto clip = sineClip(441.0f, 0.1f);
    // The looping and the plain voice get the same clip and the same timing, so the loop flag
    // alone accounts for the difference.
    for (bool loop : {false, true}) {
        Voice voice(*device);
        voice.setClip(clip);
        voice.setLoop(loop);
        voice.play();
        // 0.3 s after the start, well past the 0.1 s clip.
        const std::vector<float> tail = hear(0.1f, 0.2f);
        EXPECT_EQ(voice.isPlaying(), loop);
        if (loop) {
            EXPECT_GT(rms(tail), 0.1f);
        } else {
            EXPECT_LT(peak(tail), 1e-6f);
        }
    }
}

TEST_F(LoopbackAudio, PlayRestartsAndStopSilencesEverything) {
    auto clip = sineClip(441.0f, 0.3f);
    Voice voice(*device);
    voice.setClip(clip);
    voice.play();
    // With the settling time this leaves the voice 0.25 s into its 0.3 s clip.
    hear(0.2f);
    voice.play(); // from the start again: still sounding after the first play would have ended
    EXPECT_GT(rms(hear(0.15f, 0)), 0.1f);
    // Without a restart the clip would have ended 0.1 s ago, at 0.25 + 0.15 s against its length
    // of 0.3 s.
    EXPECT_TRUE(voice.isPlaying());

    // Added so that stop has both a main clip and a one-shot to end.
    voice.playOneShot(clip);
    voice.stop();
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_EQ(voice.oneShotsPlaying(), 0);
    EXPECT_LT(peak(hear(0.1f)), 1e-6f);
}

TEST_F(LoopbackAudio, OneShotsOverlapUpToTheLimit) {
    // Quieter than the other clips, so that two in phase add up to a peak of 0.4 and stay clear of
    // full scale.
    auto clip = sineClip(441.0f, 0.5f, 0.2f);
    Voice single(*device);
    single.playOneShot(clip);
    const float one = rms(hear(0.1f));
    single.stop();

    Voice voice(*device);
    voice.playOneShot(clip);
    voice.playOneShot(clip);
    EXPECT_FALSE(voice.isPlaying()) << "one-shots are not the main clip";
    // Started in the same mix, in phase: twice the amplitude.
    EXPECT_NEAR(rms(hear(0.1f)) / one, 2.0f, 0.02f);

    // Two one-shots are already sounding, so the requests pass the limit by four while the count
    // must stay at it.
    for (int i = 0; i < Voice::maxOneShots + 2; ++i) voice.playOneShot(clip);
    EXPECT_EQ(voice.oneShotsPlaying(), Voice::maxOneShots);
}

TEST_F(LoopbackAudio, BusySourcesGoToTheMoreImportantSound) {
    // Priority: lower number = more important.
    struct Case {
        const char* what;
        int first, second, newcomer;
        bool firstPlays, secondPlays, newcomerPlays;
    };
    for (const Case& c : {Case{"cuts the least important", 128, 200, 100, true, false, true},
                          Case{"refused below all", 128, 200, 250, true, true, false},
                          Case{"equal cuts the oldest", 128, 128, 128, false, true, true}}) {
        // Two sources for three voices, opened anew so that each case starts with both free. With
        // priorities 128 and 200 playing, a newcomer at 100 takes the source of the 200, while one
        // at 250 gets none.
        open(2);
        auto clip = sineClip(441.0f, 1.0f);
        Voice first(*device), second(*device), newcomer(*device);
        Voice* voices[] = {&first, &second, &newcomer};
        const int priorities[] = {c.first, c.second, c.newcomer};
        for (int i = 0; i < 3; ++i) {
            voices[i]->setClip(clip);
            voices[i]->setPriority(priorities[i]);
            voices[i]->play();
        }
        // Nothing has been rendered since the calls to play, so the sources must already have
        // changed hands inside play.
        EXPECT_EQ(first.isPlaying(), c.firstPlays) << c.what;
        EXPECT_EQ(second.isPlaying(), c.secondPlays) << c.what;
        EXPECT_EQ(newcomer.isPlaying(), c.newcomerPlays) << c.what;
    }
}

TEST_F(LoopbackAudio, FinishedSoundsFreeTheirSources) {
    open(1);
    auto shortClip = sineClip(441.0f, 0.05f);
    Voice important(*device), minor(*device);
    important.setPriority(0);
    important.setClip(shortClip);
    important.play();
    // Runs past the end of the 0.05 s clip. The first voice is then neither stopped nor asked for
    // its state.
    hear(0.1f, 0);
    // The least important sound could not cut one of priority 0, so it can play only if the
    // finished clip has given up the single source.
    minor.setPriority(Voice::lowestPriority);
    minor.setClip(shortClip);
    minor.play();
    EXPECT_TRUE(minor.isPlaying());
}

TEST(AudioDevice, ClipsPlayAgainOnANewDevice) {
    // Made outside the loop, so the same clip must sound on a second device after the first one it
    // played on is gone.
    auto clip = sineClip(441.0f, 1.0f);
    for (int round = 0; round < 2; ++round) {
        auto device = AudioDevice::open(AudioDevice::Mode::Loopback);
        ASSERT_NE(device, nullptr);
        {
            Voice voice(*device);
            voice.setClip(clip);
            voice.play();
            // Dropped to let the gain settle, about 46 ms at 44100 Hz.
            device->renderLoopback(2048);
            EXPECT_GT(rms(leftChannel(device->renderLoopback(4410))), 0.1f) << "round " << round;
        }
    }
}

TEST(AudioDevice, DefaultModeAlwaysGivesADeviceAndSaysOnceWhenSilent) {
    LogCapture log;
    for (AudioDevice::Mode mode : {AudioDevice::Mode::Default, AudioDevice::Mode::Loopback}) {
        auto device = AudioDevice::open(mode);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(AudioDevice::current(), device.get());
        if (!device->hasOutput()) {
            // 16 frames of two interleaved channels make 32 samples, so a silent device still
            // renders.
            EXPECT_EQ(device->renderLoopback(16).size(), 32u);
        }
    }
    // Each device was closed at the end of its round, and closing must clear the current one.
    EXPECT_EQ(AudioDevice::current(), nullptr);
    // At most one, not exactly one, because a machine with sound output has nothing to report.
    EXPECT_LE(log.count("runs without sound output"), 1);
    LogCapture again;
    AudioDevice::open(AudioDevice::Mode::Loopback);
    EXPECT_EQ(again.count("runs without sound output"), 0);
}

TEST(SoundClip, Int16SamplesScaleToUnitRange) {
    SoundClip clip("pcm", std::vector<std::int16_t>{0, 16384, -32768, 32767});
    // The divisor is 32768: 16384 becomes 0.5 and -32768 exactly -1, while 32767 falls just short
    // of 1 and so is compared with a tolerance.
    ASSERT_EQ(clip.frameCount(), 4u);
    EXPECT_FLOAT_EQ(clip.samples()[1], 0.5f);
    EXPECT_FLOAT_EQ(clip.samples()[2], -1.0f);
    EXPECT_NEAR(clip.samples()[3], 1.0f, 1e-4f);
    // 22050 samples at 44100 per second last half a second, so a clip holds one channel.
    EXPECT_FLOAT_EQ(SoundClip("s", std::vector<float>(22050)).duration(), 0.5f);
}

} // namespace
