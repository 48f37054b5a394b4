/*
 * Follows sound source components from their scene fields to the samples that are mixed. The
 * fixture adds two known tones to the audio service, steps the runtime in frames of 1/60 s and
 * joins the left channel of each frame's mix. Tests then compare level and pitch in what was
 * heard, and count the device's busy sources to see that finished or removed sounds give theirs
 * back.
 */
#include "AudioSignal.h"

#include "engine/audio/AudioService.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/io/SceneFile.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

using namespace engine;
using namespace audiotest;

namespace {

// A scene file in the temp folder, removed with the object.
struct TempScene {
    TempScene(const std::string& name, const std::string& text)
        : path(std::filesystem::temp_directory_path() / name) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before a test loads the file.
        std::ofstream(path) << text;
    }
    ~TempScene() { std::filesystem::remove(path); }
    std::filesystem::path path;
};

class SoundSourceTest : public testing::Test {
  protected:
    void SetUp() override {
        // The tests and busySources use the device without checking it, so a missing one ends the
        // test here.
        ASSERT_NE(audio.device(), nullptr);
        audio.clips().add(sineClip(441.0f, 1.0f, 0.5f, "tone"));
        audio.clips().add(sineClip(441.0f, 0.1f, 0.5f, "blip"));
    }

    // Runs headless frames for `seconds` and returns what they mixed (left channel).
    std::vector<float> run(float seconds) {
        std::vector<float> heard;
        // Adding a half rounds to the nearest frame: 0.25 s runs 15 frames, and a product that
        // falls just short of a whole number does not lose one.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            rt.frame(1.0f / 60.0f);
            const std::vector<float> left = leftChannel(audio.lastMix());
            heard.insert(heard.end(), left.begin(), left.end());
        }
        return heard;
    }

    // The fields are set before play, so the sound starts with its clip and loop flag in place.
    // The component belongs to the scene's object, and the reference is good only as long as that
    // lives.
    SoundSource& sourceOn(const std::string& objectName, const std::string& clip, bool loop) {
        SoundSource& s = rt.scene().createObject(objectName).add<SoundSource>();
        s.clip = {clip};
        s.loop = loop;
        s.play();
        return s;
    }

    int busySources() const { return audio.device()->sources().busyCount(); }

    Runtime rt;
    // Declared after rt because it is looked up from it, and members are initialised in order of
    // declaration.
    AudioService& audio = AudioService::of(rt);
};

TEST_F(SoundSourceTest, SceneFileSetsTheFieldsAndPlaysOnStart) {
    Object& root = SceneFile::loadText(rt.scene(), R"({
        "name": "Car",
        "components": [{"type": "SoundSource", "clip": {"clip": "tone"}, "volume": 0.5, "pitch": 0.8,
                        "loop": true, "mute": false, "priority": 10}],
        "children": [{"name": "Horn", "components": [{"type": "SoundSource", "clip": {"clip": "tone"},
                                                       "playOnStart": false}]}]
    })",
                                       "car.json");
    SoundSource* engineSound = root.get<SoundSource>();
    SoundSource* horn = root.findChild("Horn")->get<SoundSource>();
    ASSERT_TRUE(engineSound && horn);
    EXPECT_EQ(engineSound->clip.name, "tone");
    EXPECT_FLOAT_EQ(engineSound->volume, 0.5f);
    EXPECT_FLOAT_EQ(engineSound->pitch, 0.8f);
    EXPECT_TRUE(engineSound->loop);
    EXPECT_EQ(engineSound->priority, 10);
    // No frame has run yet, so loading alone must start the sound. The car leaves playOnStart out
    // and plays, which pins the default; the horn turns it off.
    EXPECT_TRUE(engineSound->isPlaying());
    EXPECT_FALSE(horn->isPlaying());
    EXPECT_GT(rms(run(0.1f)), 0.05f);
}

TEST_F(SoundSourceTest, FieldsWrittenByGameCodeAreHeardFromTheNextMix) {
    SoundSource& s = sourceOn("Car", "tone", true);
    const std::vector<float> before = run(0.25f);
    EXPECT_NEAR(zeroCrossingHz(before), 441.0f, 441.0f * 0.02f);

    s.pitch = 0.5f;
    s.volume = 0.5f;
    // One frame is run and thrown away, so the change from the old settings to the new stays out
    // of the measurement.
    run(1.0f / 60.0f);
    const std::vector<float> after = run(0.25f);
    // Over 0.25 s one crossing more or less is 4 Hz, just inside the 4.4 Hz that 2% allows.
    EXPECT_NEAR(zeroCrossingHz(after), 220.5f, 220.5f * 0.02f);
    EXPECT_NEAR(rms(after) / rms(before), 0.5f, 0.02f);
}

TEST_F(SoundSourceTest, HeadlessRunsPlayClipsToTheirEnd) {
    SoundSource& s = sourceOn("Crate", "blip", false);
    EXPECT_TRUE(s.isPlaying());
    // Twice the length of the 0.1 s clip, with nothing but frames to move it on.
    run(0.2f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(busySources(), 0);
}

TEST_F(SoundSourceTest, DisablingDeactivatingAndRemovingStopTheSound) {
    struct Case {
        const char* what;
        std::function<void(SoundSource&)> silence, restore;
    };
    const Case cases[] = {
        {"disabled", [](SoundSource& s) { s.setEnabled(false); }, [](SoundSource& s) { s.setEnabled(true); }},
        {"deactivated", [](SoundSource& s) { s.object().setActive(false); },
         [](SoundSource& s) { s.object().setActive(true); }},
        {"parent deactivated", [](SoundSource& s) { s.object().parent()->setActive(false); },
         [](SoundSource& s) { s.object().parent()->setActive(true); }},
    };
    for (const Case& c : cases) {
        Object& parent = rt.scene().createObject("Parent");
        SoundSource& s = sourceOn("Engine", "tone", true);
        // Set after the sound has started, so the parent case silences a source that is already
        // playing.
        s.object().setParent(&parent);
        c.silence(s);
        EXPECT_FALSE(s.isPlaying()) << c.what;
        // A play request must not get round the silencing, whichever way it was done.
        s.play();
        EXPECT_FALSE(s.isPlaying()) << c.what << ": play while silenced";
        EXPECT_LT(peak(run(0.05f)), 1e-6f) << c.what;
        c.restore(s);
        EXPECT_TRUE(s.isPlaying()) << c.what << ": playOnStart plays again";
        // Takes the child with it, so s must not be used from here on. The busy count is read
        // after one more frame.
        rt.scene().remove(parent);
        run(1.0f / 60.0f);
        EXPECT_EQ(busySources(), 0) << c.what << ": removed";
    }
}

TEST_F(SoundSourceTest, UnknownClipIsReportedOnceWithFileObjectAndField) {
    TempScene file("ragride-audio-unknown-clip.json", R"({"name": "Player", "children": [{"name": "Engine",
        "components": [{"type": "SoundSource", "clip": {"clip": "bom"}, "loop": true}]}]})");
    LogCapture log;
    ASSERT_TRUE(rt.loadSceneNow(file.path.string()));
    run(0.1f);
    // Six frames have run with a looping source, so a count of one shows that the error is not
    // repeated on each frame.
    EXPECT_EQ(
        log.count(
            "ragride-audio-unknown-clip.json: Player/Engine: SoundSource.clip: unknown sound clip \"bom\""),
        1)
        << log.text();
    // The misspelt "bom" does not contain "boom", so the match must come from the list of known
    // clips.
    EXPECT_TRUE(log.contains("boom")) << "names the known clips";
}

TEST_F(SoundSourceTest, OneShotsSoundWithoutBeingTheMainClip) {
    SoundSource& s = rt.scene().createObject("Tank").add<SoundSource>();
    s.playOneShot({"tone"});
    EXPECT_FALSE(s.isPlaying());
    EXPECT_GT(rms(run(0.05f)), 0.05f);
    // Nothing was started with play here, so the silence that follows shows that stop ends
    // one-shots too.
    s.stop();
    EXPECT_LT(peak(run(0.05f)), 1e-6f);

    LogCapture log;
    s.playOneShot({"shott"});
    EXPECT_TRUE(log.contains("SoundSource.playOneShot: unknown sound clip \"shott\""));
}

TEST_F(SoundSourceTest, TemplatesStaySilentAndCopiesPlay) {
    Object& original = rt.templates().add("fx/hum", R"({"name": "Hum", "components": [
        {"type": "SoundSource", "clip": {"clip": "tone"}, "loop": true, "volume": 0.25}]})");
    // Adding a template must neither start its sound nor take up a source, even with playOnStart
    // at its default. The copy placed in the scene starts by itself and keeps the template's
    // volume.
    EXPECT_FALSE(original.get<SoundSource>()->isPlaying());
    EXPECT_EQ(busySources(), 0);
    SoundSource* copy = rt.scene().copy(original).get<SoundSource>();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isPlaying());
    EXPECT_FLOAT_EQ(copy->volume, 0.25f);
}

TEST_F(SoundSourceTest, GlobalVolumeSilencesEverySourceAndOutlivesScenes) {
    sourceOn("Car", "tone", true);
    audio.setGlobalVolume(0);
    run(1.0f / 60.0f);
    EXPECT_LT(peak(run(0.05f)), 1e-6f);
    TempScene next("ragride-audio-next.json", R"({"name": "Next"})");
    ASSERT_TRUE(rt.loadSceneNow(next.path.string()));
    // The service's value and the device's are checked separately, since a scene load that reset
    // either of them would bring the sound back.
    EXPECT_FLOAT_EQ(AudioService::of(rt).globalVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio.device()->globalVolume(), 0.0f);
    audio.setGlobalVolume(1);
}

} // namespace
