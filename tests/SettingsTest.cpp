/*
 * Drives the settings panel of scene 1 with queued clicks and slider values, then checks what
 * reaches the stored preferences, the audio volume, the open scene and a match started in scene 2.
 * One runtime lives through a whole test and its preferences outlast each scene load, which is how
 * a choice made in the menu gets to the match. Further fixtures derive from the first and run one
 * test body over several values: moved sliders, stored slow-motion strengths and damaged entries.
 * Where a test needs a stored value in place beforehand, it writes it before loading the scene
 * that reads it.
 */
#include <cmath>
#include <functional>
#include <limits>

#include "GameTestSupport.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioService.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameController.h"
#include "game/core/IGameManager.h"
#include "game/ui/BloodBtn.h"
#include "game/ui/GameSettings.h"
#include "game/ui/SoundOptions.h"

namespace {

// Only index 2 is replaced, so loading scene 1 still opens the shipped menu.
engine::RuntimeConfig menuWithSettingsReaders() {
    engine::RuntimeConfig c;
    // A match holding only what reads the settings when it starts.
    c.scenes[2] = "../tests/fixtures/settings/match.json";
    return c;
}

const std::string kPanel = "Menu/Canvas/Settings";
// Must stay below kPanel: objects at namespace scope in one file are initialised in the order they
// are written, and this one is built from the other.
const std::string kDialog = kPanel + "/Dialog";

// The shipped main menu's settings panel, opened and used by clicks as a player would.
class SettingsScreen : public ::testing::Test {
  public:
    // Members are constructed before this body runs, so the runtime already exists here; the types
    // are registered before a test loads its first scene.
    SettingsScreen() { gametest::registerTypes(); }
    engine::Runtime rt{menuWithSettingsReaders()};

    // Steps of a fixed 1/60 s, so results that depend on time do not vary with the speed of the
    // machine.
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(1.0f / 60);
    }
    // A path below the scene's root object, like "Menu/Canvas/Settings".
    engine::Object& find(const std::string& path) {
        // The part before the first slash names the root and the rest goes to findChild:
        // "Menu/Canvas/Settings" splits into "Menu" and "Canvas/Settings". With no slash, npos
        // makes the first substr take the whole string, and the root itself is returned.
        const size_t slash = path.find('/');
        engine::Object* root = rt.scene().findObject(path.substr(0, slash));
        engine::Object* o = root && slash != std::string::npos ? root->findChild(path.substr(slash + 1)) : root;
        // A wrong path fails the test with the path in the message instead of a null dereference
        // further on.
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // The request only waits in the input until a frame runs, so one is run here and callers can
    // check the result straight away.
    void click(const std::string& button) {
        rt.input().requestClick(button);
        frames(1);
    }
    void openSettings() {
        // The ASSERT macros need a function that returns void, and on failure they leave only this
        // helper; the calling test carries on.
        ASSERT_TRUE(rt.loadSceneNow(1));
        frames(1);
        click("Menu/Canvas/SettingsButton");
        frames(1);
        ASSERT_TRUE(find(kPanel).activeSelf());
    }
    void startMatch() {
        ASSERT_TRUE(rt.loadSceneNow(2));
        frames(1);
    }
    engine::Slider& slider(const std::string& row) { return *find(kDialog + "/" + row + "/Slider").get<engine::Slider>(); }
    // The icon is identified by the name of the shape it shows, so the tests need no pixels.
    std::string soundIcon() { return find(kDialog + "/Sound/Icon").get<engine::Image>()->shape.name; }
    std::string bloodLabel() { return find(kDialog + "/Blood/Label").get<engine::Text>()->text; }
    bool menuBlood() { return rt.scene().find<game::GameController>()->onBlood; }
    float volume() { return engine::AudioService::of(rt).globalVolume(); }
};

// The key is checked as absent before the panel opens, because opening it is what writes the two
// slider values. Sound and blood are different: a mere visit leaves no entry for them.
TEST_F(SettingsScreen, FreshStoreWritesTheDefaultsShowsThemAndClosesAgain) {
    EXPECT_FALSE(rt.prefs().hasKey("sliderCam"));
    openSettings();
    EXPECT_TRUE(rt.prefs().hasKind("sliderCam", "float"));
    EXPECT_FLOAT_EQ(rt.prefs().getFloat("sliderCam"), 17.0f);
    EXPECT_FLOAT_EQ(rt.prefs().getFloat("sliderSlowMo"), 1.7f);
    EXPECT_FLOAT_EQ(slider("Zoom").value, 17.0f);
    EXPECT_FLOAT_EQ(slider("SlowMo").value, 1.7f);
    // The ranges stay inside what the match can use: a positive half-height, a positive time scale.
    EXPECT_LT(slider("Zoom").maxValue, game::GameSettings::kCamZoomLimit);
    // The match runs at 2 minus the strength, so the default of 1.7 gives a time scale of 0.3, and
    // a strength of 2 would bring it to 0.
    EXPECT_LT(slider("SlowMo").maxValue, game::GameSettings::kSlowMoLimit);
    EXPECT_FALSE(rt.prefs().hasKey("sound")) << "sound and blood are not written until chosen";
    EXPECT_FALSE(rt.prefs().hasKey("Blood"));

    click(kDialog + "/Back");
    EXPECT_FALSE(find(kPanel).activeSelf());
}

// Both numbers are slider positions, not the values the match ends up with; the test derives those
// as 34 - zoom and 2 - strength.
struct SliderCase {
    float zoom;
    float strength;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one SettingsScreen already has.
class MovedSliders : public SettingsScreen, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(MovedSliders, AreStoredAndTheNextMatchUsesThem) {
    const SliderCase c = GetParam();
    openSettings();
    // No frame runs between setting the sliders and the checks below, so a change has to reach the
    // component and the store at once.
    slider("Zoom").setValue(c.zoom);
    slider("SlowMo").setValue(c.strength);
    // This refers to a component of the menu scene, so it is used only before startMatch loads
    // another scene.
    auto& settings = *find(kPanel).get<game::GameSettings>();
    EXPECT_FLOAT_EQ(settings._camZoom, c.zoom);
    EXPECT_FLOAT_EQ(settings._slowMo, c.strength);
    EXPECT_FLOAT_EQ(rt.prefs().getFloat("sliderCam"), c.zoom);
    EXPECT_FLOAT_EQ(rt.prefs().getFloat("sliderSlowMo"), c.strength);

    startMatch();
    // The size is half the visible height, so a larger zoom value shows less: 25 leaves 9, while
    // 10 leaves 24.
    EXPECT_NEAR(rt.scene().find<engine::Camera>()->orthographicSize, 34 - c.zoom, 1e-4);
    rt.scene().find<game::IGameManager>()->PlaySlowMo();
    // The time scale is read after a frame has run, not directly after the call.
    frames(1);
    EXPECT_NEAR(rt.time().timeScale, 2 - c.strength, 1e-5);
}

// The expected camera sizes are 14, 24 and 9, and the expected time scales 1.0, 0.1 and 0.75.
INSTANTIATE_TEST_SUITE_P(Settings, MovedSliders,
                         ::testing::Values(SliderCase{20, 1.0f}, SliderCase{10, 1.9f}, SliderCase{25, 1.25f}));

TEST_F(SettingsScreen, SoundToggleMutesEverythingAndTwoPressesReturnToTheStart) {
    openSettings();
    EXPECT_EQ(soundIcon(), "icon-sound");
    EXPECT_EQ(volume(), 1.0f);

    click(kDialog + "/Sound");
    EXPECT_EQ(soundIcon(), "icon-mute");
    EXPECT_EQ(volume(), 0.0f);
    // The stored number counts as "muted": 1 is silence and 0 is sound on.
    EXPECT_EQ(rt.prefs().getInt("sound"), 1);
    // There may be no device, and then only the service's own number can be checked.
    if (engine::AudioDevice* device = engine::AudioService::of(rt).device()) {
        EXPECT_EQ(device->globalVolume(), 0.0f) << "the listener gain itself, not only a number";
    }

    click(kDialog + "/Sound");
    EXPECT_EQ(soundIcon(), "icon-sound");
    EXPECT_EQ(volume(), 1.0f);
    EXPECT_EQ(rt.prefs().getInt("sound"), 0);

    // Muted again, the choice outlives the menu: the panel and the match both start silent.
    click(kDialog + "/Sound");
    openSettings();
    EXPECT_EQ(soundIcon(), "icon-mute");
    // Turned up by hand so that the silence checked below can only come from the match reading the
    // stored choice, not from a volume left over from the menu.
    engine::AudioService::of(rt).setGlobalVolume(1);
    startMatch();
    EXPECT_EQ(volume(), 0.0f);
}

TEST_F(SettingsScreen, BloodToggleRelabelsAndSwitchesTheSceneAtOnce) {
    // Stored before the panel opens, since without an entry the label starts as off. Unlike
    // "sound", 1 here means on.
    rt.prefs().setInt("Blood", 1);
    openSettings();
    // The label says "blood effects on"; only its last character changes, 开 for on and 关 for off.
    EXPECT_EQ(bloodLabel(), "血液特效开");
    EXPECT_TRUE(menuBlood());

    click(kDialog + "/Blood");
    EXPECT_EQ(bloodLabel(), "血液特效关");
    EXPECT_FALSE(menuBlood()) << "in the same frame as the press";
    EXPECT_EQ(rt.prefs().getInt("Blood"), 0);

    click(kDialog + "/Blood");
    EXPECT_EQ(bloodLabel(), "血液特效开");
    EXPECT_TRUE(menuBlood());
    EXPECT_EQ(rt.prefs().getInt("Blood"), 1);
    startMatch();
    EXPECT_TRUE(rt.scene().find<game::GameController>()->onBlood);
}

// With nothing stored, label and scene must agree on off, and showing that must not create an
// entry.
TEST_F(SettingsScreen, BloodLabelWithoutAStoredChoiceSaysOff) {
    openSettings();
    EXPECT_EQ(bloodLabel(), "血液特效关");
    EXPECT_FALSE(menuBlood());
    EXPECT_FALSE(rt.prefs().hasKey("Blood"));
}

// Stored strengths below 2 are the player's, even outside the slider's range; 2 or more would stop or
// reverse time and are replaced by the default once.
struct StrengthCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    float stored;
    // Equal to the stored value when that is usable; a different number marks the case as faulty.
    float used;
};

class StoredStrength : public SettingsScreen, public ::testing::WithParamInterface<StrengthCase> {};

TEST_P(StoredStrength, MatchKeepsUsableValuesAndReplacesFaultyOnesOnce) {
    const StrengthCase c = GetParam();
    rt.prefs().setFloat("sliderSlowMo", c.stored);
    // An exact comparison is enough, because usable cases give both fields the same literal: 1.95
    // against 1.95 expects no log line, 2.0 against 1.7 expects one.
    const bool faulty = c.used != c.stored;
    {
        // The block ends this capture before the second one starts, so each counts only its own
        // match.
        engine::LogCapture log;
        startMatch();
        EXPECT_EQ(log.count("sliderSlowMo"), faulty ? 1 : 0) << log.text();
    }
    auto& manager = *rt.scene().find<game::IGameManager>();
    EXPECT_FLOAT_EQ(manager._slowMo, c.used);
    manager.PlaySlowMo();
    frames(1);
    EXPECT_NEAR(rt.time().timeScale, 2 - c.used, 1e-5);
    // Slowing time must not bring the physics step down to zero.
    EXPECT_GT(rt.time().fixedDeltaTime, 0.0f);

    // The second start reads the same preferences, so silence after a faulty value shows that the
    // default was written back and not just used.
    engine::LogCapture again;
    startMatch();
    EXPECT_FALSE(again.contains("sliderSlowMo")) << "the replacement was stored";
    EXPECT_FLOAT_EQ(rt.scene().find<game::IGameManager>()->_slowMo, c.used);
}

// Minus infinity is below 2, so a bare upper limit would let it through and give an infinite time
// scale; it has to be refused for not being finite.
INSTANTIATE_TEST_SUITE_P(Match, StoredStrength,
                         ::testing::Values(StrengthCase{"normalSpeed", 1.0f, 1.0f},
                                           StrengthCase{"beyondTheSlider", 1.95f, 1.95f},
                                           StrengthCase{"timeStopped", 2.0f, 1.7f},
                                           StrengthCase{"timeReversed", 5.0f, 1.7f},
                                           StrengthCase{"infinite", -std::numeric_limits<float>::infinity(), 1.7f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A damaged save (hand-edited, or from another version): the screen shows and stores the default,
// says so once, and the next visit is quiet.
struct DamageCase {
    const char* name;
    // Serves both as the preference's name and as the text looked for in the log.
    const char* key;
    // Runs before any scene is loaded, so the panel meets the damage on its first visit.
    std::function<void(engine::Prefs&)> damage;
    // Runs after the first visit and again after the second, so it must hold both times and must
    // not change the store.
    std::function<void(SettingsScreen&, engine::Prefs&)> expect;
};

class DamagedSetting : public SettingsScreen, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedSetting, ReadsAsTheDefaultIsLoggedOnceAndRewritten) {
    const DamageCase& c = GetParam();
    c.damage(rt.prefs());
    {
        engine::LogCapture log;
        openSettings();
        // The key is searched for together with its quotes, so a line that mentions it in another
        // way is not counted.
        EXPECT_EQ(log.count(std::string("stored \"") + c.key + "\""), 1) << log.text();
    }
    c.expect(*this, rt.prefs());
    engine::LogCapture again;
    openSettings();
    EXPECT_FALSE(again.contains(std::string("stored \"") + c.key + "\"")) << again.text();
    c.expect(*this, rt.prefs());
}

// The store refuses NaN, so infinity stands for the values that are no number at all.
float inf() { return std::numeric_limits<float>::infinity(); }

// The cases cover an entry of the wrong kind, a number out of range and one that is not finite.
// Strength 0.5 is replaced here because it lies outside the slider, although the match itself
// accepts finite strengths below 2.
INSTANTIATE_TEST_SUITE_P(
    Save, DamagedSetting,
    ::testing::Values(
        DamageCase{"zoomAsInt", "sliderCam", [](engine::Prefs& p) { p.setInt("sliderCam", 20); },
                   [](SettingsScreen& s, engine::Prefs& p) {
                       // The number 20 would be a fine zoom; it is refused for being stored as an
                       // int, so the rewritten entry must be a float.
                       EXPECT_TRUE(p.hasKind("sliderCam", "float"));
                       EXPECT_FLOAT_EQ(p.getFloat("sliderCam"), 17.0f);
                       EXPECT_FLOAT_EQ(s.slider("Zoom").value, 17.0f);
                   }},
        DamageCase{"zoomPastTheCamera", "sliderCam", [](engine::Prefs& p) { p.setFloat("sliderCam", 40); },
                   [](SettingsScreen&, engine::Prefs& p) { EXPECT_FLOAT_EQ(p.getFloat("sliderCam"), 17.0f); }},
        DamageCase{"zoomInfinite", "sliderCam", [](engine::Prefs& p) { p.setFloat("sliderCam", -inf()); },
                   [](SettingsScreen&, engine::Prefs& p) { EXPECT_FLOAT_EQ(p.getFloat("sliderCam"), 17.0f); }},
        DamageCase{"strengthAsText", "sliderSlowMo", [](engine::Prefs& p) { p.setString("sliderSlowMo", "fast"); },
                   [](SettingsScreen& s, engine::Prefs& p) {
                       EXPECT_TRUE(p.hasKind("sliderSlowMo", "float"));
                       EXPECT_FLOAT_EQ(p.getFloat("sliderSlowMo"), 1.7f);
                       EXPECT_FLOAT_EQ(s.slider("SlowMo").value, 1.7f);
                   }},
        DamageCase{"strengthOutsideTheSlider", "sliderSlowMo",
                   [](engine::Prefs& p) { p.setFloat("sliderSlowMo", 0.5f); },
                   [](SettingsScreen&, engine::Prefs& p) { EXPECT_FLOAT_EQ(p.getFloat("sliderSlowMo"), 1.7f); }},
        DamageCase{"soundThree", "sound", [](engine::Prefs& p) { p.setInt("sound", 3); },
                   [](SettingsScreen& s, engine::Prefs& p) {
                       EXPECT_EQ(p.getInt("sound"), 0) << "the scene's value: sound on";
                       EXPECT_EQ(s.soundIcon(), "icon-sound");
                       EXPECT_EQ(s.volume(), 1.0f);
                   }},
        DamageCase{"soundAsFloat", "sound", [](engine::Prefs& p) { p.setFloat("sound", 1.0f); },
                   [](SettingsScreen&, engine::Prefs& p) {
                       // Read as a number, 1.0 would mean muted. The wrong kind voids it, and the
                       // entry becomes int 0, sound on.
                       EXPECT_TRUE(p.hasKind("sound", "int"));
                       EXPECT_EQ(p.getInt("sound"), 0);
                   }},
        DamageCase{"bloodTwo", "Blood", [](engine::Prefs& p) { p.setInt("Blood", 2); },
                   [](SettingsScreen& s, engine::Prefs& p) {
                       EXPECT_EQ(p.getInt("Blood"), 0);
                       EXPECT_EQ(s.bloodLabel(), "血液特效关");
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
