// Extra figures dropped into a running match by touch or click, in the shipped match scene.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

#include "GameTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/core/IGameManager.h"
#include "game/ragdoll/CreateStickman.h"
#include "game/ragdoll/Enemy.h"
#include "game/ragdoll/HandHelper.h"
#include "game/scenery/Camera2DFollow.h"

using gametest::GameTest;

namespace {

constexpr engine::Vec2 kOpenSky{640, 270}; // logical pixels clear of every control

// Tests call start to load the match scene and then startRun to begin the run. What happens before
// the run can be checked between the two calls.
class Placement : public GameTest {
  protected:
    // The hint is dismissed unless a test is about it, so that it takes no touches.
    void start(bool hintDismissed = true) {
        // Written before the scene loads, so that the match finds the preference in place from its
        // first frame.
        if (hintDismissed) rt.prefs().setInt("helper", 1);
        ASSERT_TRUE(rt.loadSceneNow(2));
        frames(1);
        placer = rt.scene().find<game::CreateStickman>();
        manager = rt.scene().find<game::IGameManager>();
        ASSERT_TRUE(placer && manager);
        rt.scene().find<game::Camera2DFollow>()->setEnabled(false); // a still camera to aim with
    }
    // Sets the manager's flag directly instead of pressing the gas, so no touch is left over to
    // disturb the placement being tested. The frame lets the scene react to the flag. It needs the
    // pointer that start fills in.
    void startRun() {
        manager->play = true;
        frames(1);
    }
    // Counts every Enemy in the scene, including those that belong to the match itself. Tests
    // therefore compare with a count taken beforehand and not with a fixed number.
    size_t figures() { return rt.scene().findAll<game::Enemy>().size(); }
    // Holds the touch for two frames before lifting it, then runs one more so that the release is
    // seen as well.
    void tap(int id, engine::Vec2 at) {
        rt.input().touchDown(id, at);
        frames(2);
        rt.input().touchUp(id);
        frames(1);
    }
    // The path is relative to the Canvas and must name an existing object, since the result is
    // dereferenced at once.
    engine::Object& ui(const std::string& path) {
        return *rt.scene().findObject("Match")->findChild("Canvas/" + path);
    }
    // screenRect yields x, y, width and height, so half the size is added to the corner.
    engine::Vec2 centreOf(const std::string& path) {
        const glm::vec4 r = ui(path).get<engine::UiRect>()->screenRect();
        return {r.x + r.z / 2, r.y + r.w / 2};
    }

    // Both pointers belong to the scene loaded last. Another call to start replaces them, and a
    // test that loads a scene by itself has to look its objects up again.
    game::CreateStickman* placer = nullptr;
    game::IGameManager* manager = nullptr;
};

// The mouse reaches the game as touch 0; a finger may come while another holds the gas, and the
// newest touch is the one placed at.
TEST_F(Placement, TouchOrClickDropsTheChosenFigureAtTheWorldPointUnderIt) {
    struct Case {
        const char* what;
        int id;
        bool gasHeld;
        int figure;
    };
    for (const Case c : {Case{"mouse", 0, false, 0}, Case{"second finger", 7, true, 0}, Case{"touch", 2, false, 0}}) {
        SCOPED_TRACE(c.what);
        start();
        startRun();
        if (c.gasHeld) {
            rt.input().touchDown(1, centreOf("Controls/Gas"));
            frames(2);
            ASSERT_TRUE(rt.input().held("Jump"));
        }
        // Counted after the gas is pressed, so the difference below comes from the new touch
        // alone.
        const size_t before = figures();
        rt.input().touchDown(c.id, kOpenSky);
        frames(2);
        ASSERT_EQ(figures(), before + 1);
        // The conversion is made after the figure was placed. It still gives the right point
        // because start switched off the camera's following, so the view has not moved in between.
        const engine::Vec3 expected = rt.scene().find<engine::Camera>()->screenToWorldPoint({kOpenSky.x, kOpenSky.y, 0});
        const engine::Object& placed = rt.scene().findAll<game::Enemy>().back()->object();
        EXPECT_NEAR(placed.transform().position().x, expected.x, 0.01f);
        EXPECT_NEAR(placed.transform().position().y, expected.y, 0.01f);
        EXPECT_EQ(placed.name(), placer->goStick[0]->name());
        if (c.gasHeld) {
            EXPECT_TRUE(rt.input().held("Jump")) << "placing leaves the driving alone";
        }
        // The touches of this case were not lifted, so they are dropped here before the next case
        // loads its scene.
        rt.input().clear();
    }
}

TEST_F(Placement, TheSelectedButtonChoosesTheFigureAndStandsOut) {
    // A stored 4 unlocks all five figures, which the third one needs in order to be selectable.
    rt.prefs().setInt("openStick", 4);
    start();
    startRun();
    rt.input().requestClick("Match/Canvas/Placement/Panel/Stick3");
    frames(1);
    // The buttons are named from one and curStick counts from zero, so Stick3 selects index 2.
    EXPECT_EQ(placer->curStick, 2);
    tap(1, kOpenSky);
    EXPECT_EQ(rt.scene().findAll<game::Enemy>().back()->object().name(), placer->goStick[2]->name());
    frames(10); // cooling down: the choice still shows
    // The chosen button's image is opaque and the other four are at half alpha.
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(placer->_buttons[i]->object().get<engine::Image>()->color.a, i == 2 ? 1.0f : 0.5f) << i;
}

// The frame counts take 60 frames as one second, so the cooldown ends near frame 120 after the
// touch. The checks fall at 2 frames, at 61 for half the fill, at 119 just before the end and at
// 123 just after it.
TEST_F(Placement, ASecondPlacementWaitsTwoSecondsOfGameTimeAndTheFillShowsIt) {
    start();
    startRun();
    const size_t before = figures();
    rt.input().touchDown(1, kOpenSky); // held: one figure now, one more when the cooldown is over
    frames(2);
    EXPECT_EQ(figures(), before + 1);
    EXPECT_LT(placer->_timer01, 0.05f);
    EXPECT_FALSE(placer->_buttons[0]->interactable);

    frames(59);
    EXPECT_EQ(figures(), before + 1);
    EXPECT_NEAR(placer->_images[0]->fillAmount, 0.5f, 0.02f) << "half the cooldown, half the fill";
    frames(58);
    EXPECT_EQ(figures(), before + 1) << "still within two seconds";
    frames(4);
    EXPECT_EQ(figures(), before + 2);

    // The finger is lifted before the long wait, or a further figure would be dropped as soon as
    // the cooldown ended. The 240 frames are 4 seconds, longer than both the 3-second life of a
    // copy and the cooldown.
    rt.input().touchUp(1);
    frames(240); // 3 s after placing, each copy is gone
    EXPECT_EQ(figures(), before);
    EXPECT_GE(placer->_timer01, 1.0f);
    EXPECT_FLOAT_EQ(placer->_images[0]->fillAmount, placer->_timer01);
    EXPECT_TRUE(placer->_buttons[0]->interactable);
}

TEST_F(Placement, NothingIsPlacedBeforeTheRunOrFromTheDrivingButtons) {
    start();
    const size_t before = figures();
    tap(1, kOpenSky);
    EXPECT_EQ(figures(), before) << "before the run";
    // The timer still reads ready, so a tap made before the run does not use up the cooldown.
    EXPECT_GE(placer->_timer01, 1.0f);
    EXPECT_FALSE(ui("Placement/Panel").activeSelf());

    startRun();
    EXPECT_TRUE(ui("Placement/Panel").activeSelf());
    for (const char* control : {"Controls/Gas", "Controls/Brake", "Controls/Turn", "Controls/Boom"}) {
        // Nothing has been placed so far, so no cooldown is running and a count that stays the
        // same is due to the control under the finger.
        tap(1, centreOf(control));
        EXPECT_EQ(figures(), before) << control;
    }
    placer->AddStick(-1); // "Create" held with no touch at all
    EXPECT_EQ(figures(), before);
}

TEST_F(Placement, OnlyTheUnlockedFiguresAreOffered) {
    // The stored number is the highest unlocked index, so n shows n + 1 figures: 2 shows 3 and 4
    // shows 5. An absent value counts as 0, shows one figure and is written back as 0.
    struct Case {
        int stored; // -1: absent
        int shown;
    };
    for (const Case c : {Case{-1, 1}, Case{0, 1}, Case{2, 3}, Case{4, 5}}) {
        SCOPED_TRACE(c.stored);
        // Wipes the hint's preference too, so this has to come before start, which sets it again.
        rt.prefs().deleteAll();
        if (c.stored >= 0) rt.prefs().setInt("openStick", c.stored);
        start();
        startRun();
        ASSERT_EQ(placer->_buttons.size(), 5u);
        int shown = 0;
        for (auto& b : placer->_buttons) shown += b->object().activeInHierarchy();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(rt.prefs().getInt("openStick"), std::max(c.stored, 0));
        EXPECT_TRUE(rt.prefs().hasKey("openStick"));
    }
}

TEST_F(Placement, TheHintShowsOnceAndHidesTheGasUntilDismissed) {
    start(false);
    EXPECT_FALSE(ui("Placement/Hand").activeSelf());
    EXPECT_TRUE(ui("Controls/Gas").activeSelf()) << "the run starts with the gas";
    startRun();
    frames(1);
    EXPECT_TRUE(ui("Placement/Hand").activeSelf());
    EXPECT_TRUE(ui("Placement/HintText").activeSelf());
    EXPECT_FALSE(ui("Controls/Gas").activeSelf());

    const size_t before = figures();
    // The click goes to the hand by its path, so no touch lands in the sky and the extra figure
    // comes from the hand alone.
    rt.input().requestClick("Match/Canvas/Placement/Hand");
    frames(1);
    EXPECT_EQ(figures(), before + 1) << "tapping the hand shows a placement";
    EXPECT_FALSE(ui("Placement/Hand").activeSelf());
    EXPECT_FALSE(ui("Placement/HintText").activeSelf());
    EXPECT_TRUE(ui("Controls/Gas").activeSelf());
    EXPECT_EQ(rt.prefs().getInt("helper"), 1);
    frames(30);
    EXPECT_FALSE(ui("Placement/Hand").activeSelf()) << "once per scene";

    // The next match: the hint's start hides it again and the gas stays.
    ASSERT_TRUE(rt.loadSceneNow(2));
    frames(1);
    // The reload made the fixture's manager pointer stale, so the manager is looked up afresh in
    // the new scene.
    rt.scene().find<game::IGameManager>()->play = true;
    frames(3);
    EXPECT_FALSE(ui("Placement/Hand").activeSelf());
    EXPECT_FALSE(ui("Placement/HintText").activeSelf());
    EXPECT_TRUE(ui("Controls/Gas").activeSelf());
}

// The shipped program, fed a script: three placements, a fourth tap within the cooldown ignored.
int enemiesInDump(const std::string& dump, float* timer) {
    // Throws if the text is not valid JSON, so a run that printed nothing makes the test fail
    // instead of counting as zero figures.
    const auto all = nlohmann::json::parse(dump);
    int n = 0;
    for (const auto& c : all) {
        if (c["type"] == "Enemy") ++n;
        // Without a CreateStickman in the dump the timer keeps the caller's value.
        if (c["type"] == "CreateStickman") *timer = c["fields"]["_timer01"];
    }
    return n;
}

std::string runScript(int dumpAt) {
    // A new save directory for each run keeps preferences stored by an earlier run from changing
    // the outcome.
    char dir[] = "/tmp/ragride-placement-XXXXXX";
    if (!mkdtemp(dir)) return {};
    // Without --dump-at the run's own final dump comes out; with it, the first of the two is read.
    const std::string cmd = std::string(RAGRIDE_BINARY) + " --headless --scene 2 --input " + RAGRIDE_FIXTURES +
                            "/place-three.input --dump CreateStickman,Enemy --dump-at " + std::to_string(dumpAt) +
                            " --frames " + std::to_string(dumpAt + 1) + " --save-dir " + dir + " 2>/dev/null";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    size_t got;
    while ((got = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), got);
    pclose(p);
    // Each dump is an array whose closing bracket stands on a line of its own. Cutting two
    // characters past the match keeps the newline and the bracket and drops the rest, because two
    // arrays in a row would not parse.
    const size_t end = out.find("\n]\n");
    return end == std::string::npos ? out : out.substr(0, end + 2);
}

TEST(PlacementScript, ThreeTapsPlaceThreeFiguresWithTheCooldownKept) {
    struct Case {
        int frame;
        int placed; // alive at that frame
        const char* what;
    };
    // Starts below any valid reading, so the check for at least 1 also fails if the dump held no
    // timer.
    float timer = -1;
    // Frame 99 comes before the first placement, so this counts the scene's own enemies and the
    // later cases add to it.
    const int base = enemiesInDump(runScript(99), &timer);
    EXPECT_GE(timer, 1.0f);
    for (const Case c : {Case{131, 1, "the tap at 130 comes within the cooldown"},
                         Case{235, 2, "the second placement"},
                         Case{300, 1, "the first copy is gone after 3 s"},
                         Case{365, 2, "the third placement, the second copy still there"}}) {
        SCOPED_TRACE(c.what);
        // Each case runs the program from its beginning with the same script and stops one frame
        // after the dump, so the cases do not depend on one another.
        EXPECT_EQ(enemiesInDump(runScript(c.frame), &timer), base + c.placed);
        if (c.frame == 365) {
            // A tenth of the two-second cooldown is 0.2 s, so a reading this low means that the
            // third figure was dropped moments before.
            EXPECT_LT(timer, 0.1f);
        }
    }
}

} // namespace
