// The tank's gun and its shells: the reload, the flight at 500 units a second, what a shell bursts
// on, and the tank of the shipped match scene firing on "Boom".
#include <cmath>
#include <cstring>
#include <memory>

#include "GameTestSupport.h"
#include "engine/audio/SoundSource.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/Image.h"
#include "game/core/IGameManager.h"
#include "game/core/TransportManager.h"
#include "game/hazards/Bullet.h"
#include "game/hazards/Panzer.h"
#include "game/vehicles/carController.h"

using engine::Vec2;
using gametest::GameTest;

namespace {

// A gun on a stand high above nothing, with the shipped effect templates and a fire button.
constexpr const char* kRange = R"({"name": "Range", "children": [
  {"name": "GameManager", "components": [
    {"type": "IGameManager", "_btnFire": {"ref": "Fire"}},
    {"type": "EffectManager", "_hitFire": {"template": "effects/hitFire"},
     "_explosion": {"template": "effects/explosion"}, "_bullet": {"template": "effects/bullet"}}]},
  {"name": "Fire", "active": false, "components": [{"type": "Image"}]},
  {"name": "Gun", "position": [0, 50], "components": [
    {"type": "Panzer"}, {"type": "SoundSource", "clip": {"clip": "shot"}}]}]})";

// Loads the range and lets two frames pass before each test body. Every helper looks its object up
// again in the current scene, so a test keeps no pointer to a shell or an effect that may be gone
// by the next frame.
class TankGun : public GameTest {
  protected:
    void SetUp() override { build(kRange); }
    // Kept apart from SetUp so that the tests of broken content can load an altered copy of the
    // range by the same steps.
    void build(const std::string& json) {
        load(json);
        frames(2);
    }
    game::Panzer& gun() { return component<game::Panzer>("Gun"); }
    engine::Image& fill() { return component<engine::Image>("Fire"); }
    // Holds "Boom" for a single frame of dt seconds. The shot falls within that frame, so dt is
    // also the first time the gun's timer counts after it.
    void press(float dt = 1.0f / 60) {
        rt.input().setHeld(engine::InputSource::Script, "Boom", true);
        frames(1, dt);
        rt.input().setHeld(engine::InputSource::Script, "Boom", false);
    }
    std::vector<game::Bullet*> shells() { return rt.scene().findAll<game::Bullet>(); }
    // An object waiting for its removal counts as gone. The comparison and the check give a bool,
    // which adds 0 or 1 to the sum.
    int named(const std::string& name) {
        int n = 0;
        for (auto& o : rt.scene().objects()) n += o->name() == name && !o->removalPending();
        return n;
    }
    void wall(const std::string& name, Vec2 at, int layer, Vec2 size = {1, 40}, bool trigger = false,
              const std::string& tag = "Untagged") {
        // The name, the tag and the four numbers must fit into 399 characters together with the
        // template, as snprintf cuts off the rest and the JSON would then be incomplete.
        char json[400];
        std::snprintf(json, sizeof json,
                      R"({"name": "%s", "tag": "%s", "layer": %d, "position": [%f, %f], "components": [
                         {"type": "BoxCollider2D", "size": [%f, %f], "isTrigger": %s}]})",
                      name.c_str(), tag.c_str(), layer, at.x, at.y, size.x, size.y, trigger ? "true" : "false");
        load(json, name + ".json");
    }
};

TEST_F(TankGun, OneShotASecondAndTheButtonFillsWithTheReload) {
    EXPECT_FLOAT_EQ(fill().fillAmount, 1) << "ready at once";
    // The timer passes 1 by less than one frame's length at the most, hence the 1/60 of slack.
    EXPECT_LE(gun().timer, 1 + 1.0f / 60) << "stops growing once past 1";
    // Quarter-second frames keep the timer exact, so "exactly a second later" is exact.
    press(0.25f);
    // From here the timer runs 0.25 after the shot, 0.5, 0.75 after the lost press, then 1.0, at
    // which the third press fires. The frame of the shot itself is already counted.
    ASSERT_EQ(shells().size(), 1u);
    EXPECT_FLOAT_EQ(gun().timer, 0.25f);
    EXPECT_FLOAT_EQ(fill().fillAmount, 0.25f);
    frames(1, 0.25f);
    press(0.25f); // half a second after the shot: lost, not queued
    EXPECT_EQ(shells().size(), 1u);
    EXPECT_FLOAT_EQ(fill().fillAmount, 0.75f);
    frames(1, 0.25f);
    EXPECT_EQ(shells().size(), 1u) << "the lost press does not fire later";
    press(0.25f); // a second after the shot
    EXPECT_EQ(shells().size(), 2u);
    // Three seconds pass here. A timer that went on adding would stand at 3.25, while one that
    // stops after crossing 1 is at most one quarter-second frame beyond it.
    frames(12, 0.25f);
    EXPECT_FLOAT_EQ(fill().fillAmount, 1) << "clamped while the timer rests just past 1";
    EXPECT_LE(gun().timer, 1.25f);
}

TEST_F(TankGun, TheMuzzleFlashGoesAfterOneAndAHalfSeconds) {
    press();
    EXPECT_EQ(named("hitFire"), 1);
    // The two checks lie on either side of 1.5 s: 85 frames after the shot are about 1.42 s, and 8
    // more make 1.55 s. The exact frame of the removal is left open.
    frames(85);
    EXPECT_EQ(named("hitFire"), 1);
    frames(8);
    EXPECT_EQ(named("hitFire"), 0);
}

// The shell holds 500 units a second along the gun's facing however the frames and the physics
// steps interleave, and keeps the facing it was fired with.
TEST_F(TankGun, ShellsFlyAlongTheGunsFacingAt500UnitsASecond) {
    for (float angle : {0.0f, 30.0f, -45.0f, 180.0f}) {
        SCOPED_TRACE(angle);
        gun().transform().setRotationZ(angle);
        // 61 frames are just over a second, so the reload from the previous angle's shot is
        // complete. With fewer the press would be lost and no shell would appear.
        frames(61);
        press();
        ASSERT_EQ(shells().size(), 1u);
        engine::Object& shell = shells()[0]->object();
        // std::remainder folds the difference into -180 to 180, so that a shell at -180 degrees
        // matches a gun at 180.
        EXPECT_NEAR(std::remainder(shell.transform().rotationZ() - angle, 360.0f), 0, 0.01f);
        frames(5);
        const Vec2 from = shell.transform().position2();
        frames(60);
        const Vec2 moved = shell.transform().position2() - from;
        const float a = angle * engine::kDeg2Rad;
        // A physics step carries the shell 10 units, and one second of frames may hold a step more
        // or less. The tolerance of 12 covers that one step but not two.
        EXPECT_NEAR(glm::length(moved), 500, 12);
        // The vector is the normal to the facing, so the product measures sideways drift. At 30
        // degrees the flight is about (433, 250) and the normal (-0.5, 0.87), which gives 0.
        EXPECT_NEAR(glm::dot(moved, Vec2(-std::sin(a), std::cos(a))), 0, 1) << "straight along the facing";
        EXPECT_NEAR(std::remainder(shell.transform().rotationZ() - angle, 360.0f), 0, 0.01f);
        // The shell has to go before the next angle, as each pass expects exactly one shell and
        // takes the first in the list.
        rt.scene().remove(shell);
        frames(1);
    }
}

TEST_F(TankGun, AShellBurstsOnAWallAndFliesThroughVehicles) {
    wall("Vehicle", {30, 50}, 9);
    // Half a unit thick, so its near face stands at 120 - 0.25 = 119.75, the value the explosion's
    // place is checked against below. The shell covers 10 units a step and could pass over so thin
    // a wall if only its position after each step were tested.
    wall("Wall", {120, 50}, 0, {0.5f, 40});
    frames(1);
    press();
    frames(12); // 0.2 s: 100 units, past the vehicle
    ASSERT_EQ(shells().size(), 1u) << "no burst on layer 9";
    EXPECT_GT(shells()[0]->transform().position().x, 60);
    // Another 0.2 s would bring the shell to about 200 units, well past the wall at 120, if
    // nothing stopped it.
    frames(12);
    EXPECT_TRUE(shells().empty()) << "burst on the wall";
    ASSERT_EQ(named("explosion"), 1);
    for (auto& o : rt.scene().objects())
        if (o->name() == "explosion") {
            // The tolerance of 1 is much smaller than a step's 10 units, so the explosion must be
            // placed at the contact and not where a step happened to end.
            EXPECT_NEAR(o->transform().position().x, 119.75f - 0.45f, 1) << "where the shell met the wall";
        }
    // 92 frames are 1.53 s, which is enough even for an explosion that appeared in the last frame
    // before this count.
    frames(92);
    EXPECT_EQ(named("explosion"), 0) << "the explosion goes after 1.5 s";
}

TEST_F(TankGun, OnlyTriggersTaggedCharacterBurstAShell) {
    // Wider than a physics step's flight (10 units), so the shell is inside for at least one step.
    wall("Harmless", {40, 50}, 14, {12, 10}, true, "Finish");
    frames(1);
    press();
    frames(12);
    ASSERT_EQ(shells().size(), 1u) << "passed the trigger tagged Finish";
    // Placed while the shell is in flight at about 100 units. The figure spans 144 to 156, and the
    // 20 frames that follow are worth some 167 units of flight.
    wall("Figure", {150, 50}, 3, {12, 10}, true, "Character");
    frames(20);
    EXPECT_TRUE(shells().empty());
    EXPECT_EQ(named("explosion"), 1);
}

TEST_F(TankGun, AShellThatMeetsNothingIsRemovedAfterItsLifetime) {
    press();
    ASSERT_EQ(shells().size(), 1u);
    // Read from the shell itself, so the test still holds when the lifetime is tuned.
    const float lifetime = shells()[0]->lifetime;
    // Stops about 0.1 s short of the lifetime, rounded down to whole frames. The 12 frames after
    // the check add 0.2 s and so end beyond it.
    frames(int((lifetime - 0.1f) * 60));
    EXPECT_EQ(shells().size(), 1u);
    frames(12);
    EXPECT_TRUE(shells().empty());
    EXPECT_EQ(named("explosion"), 0) << "a miss just goes";
}

// One way to break the range by swapping a piece of its text. The piece must match kRange
// character for character, and what remains must still be valid JSON, which is why the shell
// template is cut out together with the comma before it.
struct BadRange {
    const char* name;
    const char* from; // replaced in kRange
    const char* to;
    const char* error; // what the one error names
};

// GoogleTest finds this by its name and the argument's type. Without it a failing case would print
// the struct as raw bytes.
void PrintTo(const BadRange& c, std::ostream* os) { *os << c.name; }

class TankGunBadContent : public TankGun, public ::testing::WithParamInterface<BadRange> {
  protected:
    // Left empty so that the intact range is not loaded first. The test builds its own altered
    // scene once the log is being captured.
    void SetUp() override {}
};

// The case's name becomes part of the test's name, where GoogleTest accepts only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, TankGunBadContent,
    ::testing::Values(
        BadRange{"NoFireButton", R"("_btnFire": {"ref": "Fire"})", R"("slowMo": false)",
                 "Range/GameManager: IGameManager._btnFire"},
        BadRange{"FireButtonWithoutImage", R"({"type": "Image"})", R"({"type": "UiRect"})",
                 "Range/Fire: IGameManager._btnFire"},
        BadRange{"NoShellTemplate", R"(, "_bullet": {"template": "effects/bullet"})", "",
                 "Range/GameManager: EffectManager._bullet"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(TankGunBadContent, LogsOneErrorNamingThePathAndTheFieldAndGoesOn) {
    const BadRange& c = GetParam();
    std::string json = kRange;
    const size_t at = json.find(c.from);
    // Guards against an edit of kRange that leaves a case with nothing to replace, which would run
    // the test on an intact scene.
    ASSERT_NE(at, std::string::npos);
    json.replace(at, std::strlen(c.from), c.to);
    engine::LogCapture log;
    build(json);
    press();
    // The second press comes after a full reload, so it is a real second shot. An error logged
    // once per shot would then be counted twice.
    frames(61);
    press();
    frames(2);
    // Leaving out the first letter matches both "Error" and "error".
    EXPECT_EQ(log.count("rror"), 1) << log.text();
    EXPECT_EQ(log.count(c.error), 1) << log.text();
    EXPECT_EQ(log.count("Range/Gun"), 1) << "names the tank too\n" << log.text();
    // 61 frames bring the timer past 1, so a value below 1 can only come from the second press
    // having reset it.
    EXPECT_LT(gun().timer, 1) << "the gun still works";
}

} // namespace

// The tank of the shipped match scene: chosen by its button, it stands ready, shows the fire button
// once the run starts and fires on "Boom".
TEST(TankInMatch, FiresFromTheMatchSceneOnBoom) {
    gametest::registerTypes();
    engine::Runtime rt;
    rt.setHost(std::make_unique<engine::RecordingHost>());
    // Set before the scene is loaded, since the choice of vehicle has to be there when the match
    // picks its car.
    rt.prefs().setInt("curPlayer", 3);
    engine::LogCapture log;
    ASSERT_TRUE(rt.loadSceneNow(2));
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) rt.frame(1.0f / 60);
    };
    frames(60);
    auto* loader = rt.scene().find<game::TransportManager>();
    ASSERT_TRUE(loader && loader->curCar);
    EXPECT_EQ(loader->curCar->name(), "tank");
    auto* gun = loader->curCar->getInChildren<game::Panzer>();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->object().path(), "tank/Body/Turret/Muzzle");
    ASSERT_TRUE(gun->_audio);
    EXPECT_EQ(gun->_audio->clip.name, "shot");
    auto* car = loader->curCar->getInChildren<game::carController>();
    ASSERT_TRUE(car && car->isFire);
    auto* manager = rt.scene().find<game::IGameManager>();
    ASSERT_TRUE(manager->_btnFire);
    EXPECT_FALSE(manager->_btnFire->activeSelf()) << "hidden before the run";
    ASSERT_TRUE(gun->_img_fire);
    // Compares addresses: the image that the gun fills must sit on the very button that the
    // manager shows and hides.
    EXPECT_EQ(&gun->_img_fire->object(), manager->_btnFire.get());

    auto& input = rt.input();
    input.setHeld(engine::InputSource::Script, "Jump", true);
    frames(60);
    EXPECT_TRUE(manager->_btnFire->activeSelf()) << "shown for the run";
    // Held from here to the end of the test, so the later frames also show that holding does not
    // fire again after the reload.
    input.setHeld(engine::InputSource::Script, "Boom", true);
    frames(1);
    auto shells = rt.scene().findAll<game::Bullet>();
    ASSERT_EQ(shells.size(), 1u);
    EXPECT_LT(gun->_img_fire->fillAmount, 0.1f) << "the button empties";
    const float fromX = shells[0]->transform().position().x;
    EXPECT_NEAR(fromX, gun->transform().position().x, 0.5f) << "leaves from the muzzle";
    frames(4);
    // Fetched again because a shell that burst in these four frames would leave the old pointer
    // dangling.
    shells = rt.scene().findAll<game::Bullet>();
    ASSERT_EQ(shells.size(), 1u);
    // Four frames at 500 units a second are about 33 units, so 20 leaves room for a physics step
    // that has not run yet.
    EXPECT_GT(shells[0]->transform().position().x, fromX + 20) << "flies ahead of the tank";
    frames(70);
    EXPECT_GT(gun->timer, 1) << "held, not pressed again: one shot";
    EXPECT_FLOAT_EQ(gun->_img_fire->fillAmount, 1) << "full again a second later";
    EXPECT_EQ(log.count("rror"), 0) << log.text();
}
