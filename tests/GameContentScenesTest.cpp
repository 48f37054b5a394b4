/*
 * Loads the game's own scenes by index through the runtime that GameTest supplies and checks them
 * as a player would meet them: 0 starts up, 1 is the menu, 2 the match. The level to build and the
 * host to use are chosen before loadSceneNow, and the frames after it let the components run.
 * Later steps go in through sendMessage, requestClick or plain time, and their results are read
 * from scene objects, label texts and the stored settings.
 */
#include "GameTestSupport.h"
#include "game/core/EffectManager.h"
#include "game/core/GameController.h"
#include "game/core/IGameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/SoundManager.h"
#include "game/core/TransportManager.h"
#include "game/host/DesktopHost.h"
#include "game/localization/LocalizationManager.h"
#include "game/scenery/Camera2DFollow.h"

using gametest::GameTest;

namespace {

// The flat test level's place in the match scene's level list.
constexpr int kTestLevel = 3;

class ShippedScenes : public GameTest {};

TEST_F(ShippedScenes, StartUpOpensTheMenuWhoseManagerNeverSlowsTheGame) {
    ASSERT_TRUE(rt.loadSceneNow(0));
    frames(1);
    ASSERT_EQ(rt.sceneIndex(), 1);
    // The frame before this one only switched scenes; this one runs the menu itself.
    frames(1);
    auto* manager = rt.scene().find<game::IGameManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->isMainMenu);
    EXPECT_NE(rt.scene().find<game::GameController>(), nullptr);
    // In a match one frame is enough for slow motion to change timeScale, so five unchanged frames
    // show that the menu ignores the request.
    manager->PlaySlowMo();
    frames(5);
    EXPECT_FLOAT_EQ(rt.time().timeScale, 1.0f);
}

TEST_F(ShippedScenes, TheMatchHoldsItsSceneWideComponentsOnOneObjectAndBuildsTheLevel) {
    rt.prefs().setInt("curLevel", kTestLevel);
    ASSERT_TRUE(rt.loadSceneNow(2));
    frames(1);
    auto* manager = rt.scene().find<game::IGameManager>();
    ASSERT_NE(manager, nullptr);
    // The lookups below go through this one object rather than the whole scene, so a component
    // moved to another object fails the test even though the scene still holds it.
    engine::Object& managers = manager->object();
    EXPECT_NE(managers.get<game::GameController>(), nullptr);
    auto* effects = managers.get<game::EffectManager>();
    ASSERT_NE(effects, nullptr);
    for (auto* effect :
         {&effects->_blood, &effects->_dust, &effects->_smoke, &effects->_stickFire, &effects->_vechicleFair,
          &effects->_hitFire, &effects->_explosion, &effects->_bullet})
        EXPECT_TRUE(*effect) << "every effect template is set";
    EXPECT_NE(managers.get<game::SoundManager>(), nullptr);
    EXPECT_NE(managers.get<game::TransportManager>(), nullptr);
    auto* levels = managers.get<game::LevelManager>();
    ASSERT_NE(levels, nullptr);
    ASSERT_TRUE(levels->_level);
    engine::Object* ground = levels->_level->findChild("Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_TRUE(ground->compareTag("Concrete"));
    EXPECT_EQ(ground->layer(), 11);

    auto cameras = rt.scene().findWithTag("MainCamera");
    // Asserted, not just expected, because cameras[0] is read next.
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_NE(cameras[0]->get<game::Camera2DFollow>(), nullptr);
    EXPECT_NE(rt.scene().findObject("CoinVideo"), nullptr) << "the desktop host answers the video there";
    EXPECT_FALSE(managers.get<game::SoundManager>()->_audioCry.empty());
}

TEST_F(ShippedScenes, TheTestLevelsGroundCarriesWhatFallsOnIt) {
    rt.prefs().setInt("curLevel", kTestLevel);
    ASSERT_TRUE(rt.loadSceneNow(2));
    // Behind the vehicle, away from the figures.
    load(R"({"name": "Ball", "position": [-20, 3], "components": [
        {"type": "RigidBody2D"}, {"type": "CircleCollider2D", "radius": 0.5}]})",
         "ball.json");
    // The ball starts at height 3 and has to come to rest within these frames. Its centre stops
    // one radius above the ground, so -2 with a radius of 0.5 puts the ground's surface at about
    // -2.5.
    frames(180);
    EXPECT_NEAR(find("Ball").transform().position().y, -2.0f, 0.05f);
}

// Both scenes with a rewarded video show the desktop host's countdown and bank the reward.
TEST_F(ShippedScenes, RewardedVideosShowTheirCountdownAndPay) {
    // One round: the scene to load, the object that gets the message and the method the message
    // names.
    struct Case {
        int scene;
        const char* object;
        const char* method;
    };
    for (Case c : {Case{2, "CoinVideo", "CoinVideo111"}, Case{1, "MainMenu", "CoinVideo"}}) {
        // Each round gets its own host, set before the scene loads, so the second starts with no
        // countdown left from the first.
        rt.setHost(game::DesktopHost::fromContent(rt));
        // Written anew each round, as the first round leaves 1500 behind; both rounds then expect
        // 1000 + 500.
        rt.prefs().setInt("totalScore", 1000);
        ASSERT_TRUE(rt.loadSceneNow(c.scene));
        frames(1);
        engine::Object& panel = *find("VideoOverlay").findChild("Panel");
        EXPECT_FALSE(panel.activeSelf());
        find(c.object).sendMessage(c.method);
        frames(1);
        EXPECT_TRUE(panel.activeSelf()) << c.object;
        EXPECT_EQ(panel.findChild("Countdown")->get<engine::Text>()->text, "Video 3");
        // Long enough to outlast a countdown that starts at 3; the reward is checked only once the
        // panel has closed.
        frames(200);
        EXPECT_FALSE(panel.activeSelf());
        EXPECT_EQ(rt.prefs().getInt("totalScore"), 1500) << c.object;
    }
}

// What the desktop host puts on the screen itself (the video's countdown, its own pages) is in the
// player's language like the rest of the menu.
TEST_F(ShippedScenes, TheHostsOwnScreensSpeakThePlayersLanguage) {
    struct Case {
        const char* lang;
        const char* countdown;
        const char* policyTitle;
    };
    for (Case c : {Case{"RU", "Видео 3", "Конфиденциальность"}, Case{"EN", "Video 3", "Privacy policy"}}) {
        rt.setHost(game::DesktopHost::fromContent(rt));
        ASSERT_TRUE(rt.loadSceneNow(1));
        // The language changes after the host and the scene are set up, so the host's texts have
        // to follow the current choice, not the one in force when the host was made.
        game::LocalizationManager::instance->SetLang(c.lang);
        frames(1);
        find("MainMenu").sendMessage("CoinVideo");
        frames(1);
        EXPECT_EQ(find("VideoOverlay").findChild("Panel/Countdown")->get<engine::Text>()->text, c.countdown);
        // Lets the video run out before the menu button is clicked.
        frames(200);
        rt.input().requestClick("Menu/Canvas/PrivacyPolicy");
        frames(2);
        engine::Object& dialog = *find("HostPage").findChild("Panel/Dialog");
        // activeInHierarchy also takes in the parents, so a dialog switched on inside a hidden
        // page would fail.
        EXPECT_TRUE(dialog.activeInHierarchy()) << c.lang;
        EXPECT_EQ(dialog.findChild("Title")->get<engine::Text>()->text, c.policyTitle);
        EXPECT_NE(dialog.findChild("Text")->get<engine::Text>()->text, "");
    }
}

} // namespace
