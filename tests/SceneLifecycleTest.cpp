/*
 * Drives a small runtime through object and component lifecycles and checks the order of
 * callbacks. Probe components append strings such as "a:start" to a log reached through events(),
 * and many tests compare that log, or positions and counts in it, after loading JSON text and
 * stepping frames. Create and enable are logged during the load or copy itself, while start needs
 * a frame, so the number of frames run before a check matters. Later tests cover removal, fixed
 * steps, time scaling, copied references, messages and templates.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "CoreTestSupport.h"

using namespace engine;
using coretest::events;
using coretest::Probe;

namespace {

class SceneLifecycle : public ::testing::Test {
  protected:
    // The log lives outside the fixture, so it is emptied here; otherwise events from an earlier
    // test would break the exact list comparisons.
    void SetUp() override {
        coretest::registerProbes();
        events().clear();
    }
    Runtime rt;
    Object& load(const std::string& json) { return SceneFile::loadText(rt.scene(), json, "test.json"); }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) rt.frame(dt);
    }
    // Gives the position of the first match, or the largest size_t when the event was never
    // logged. Thus a missing event on the left of an EXPECT_LT makes the check fail, and comparing
    // with size_t(-1) tests for absence.
    static size_t indexOf(const std::string& e) {
        auto it = std::find(events().begin(), events().end(), e);
        return it == events().end() ? size_t(-1) : size_t(it - events().begin());
    }
};

// Off is inactive, so its probe must log nothing during a load or copy. A1 sits deepest yet holds
// the EarlyProbe, which sets start order against creation order.
const char* kTree = R"({
  "name": "Root", "components": [{"type": "Probe", "label": "root"}],
  "children": [
    {"name": "A", "components": [{"type": "Probe", "label": "a"}],
     "children": [{"name": "A1", "components": [{"type": "EarlyProbe", "label": "a1"}]}]},
    {"name": "Off", "active": false, "components": [{"type": "Probe", "label": "off"}]}
  ]})";

TEST_F(SceneLifecycle, WholeTreeIsCreatedBeforeAnyStartAndStartsFollowExecutionOrder) {
    load(kTree);
    std::vector<std::string> expected = {"root:create", "root:enable", "a:create",
                                         "a:enable",    "a1:create",   "a1:enable"};
    EXPECT_EQ(events(), expected);
    frames(1);
    // EarlyProbe's lower order starts first although it was created last.
    EXPECT_LT(indexOf("a1:start"), indexOf("root:start"));
    EXPECT_LT(indexOf("root:start"), indexOf("a:start"));
    EXPECT_EQ(indexOf("off:create"), size_t(-1)) << "inactive objects are created when first activated";

    // Activation creates the probe right away: no frame runs between this call and the checks.
    rt.scene().findObject("Root")->findChild("Off")->setActive(true);
    EXPECT_NE(indexOf("off:create"), size_t(-1));
    EXPECT_LT(indexOf("off:create"), indexOf("off:enable"));
}

TEST_F(SceneLifecycle, CopyRunsCreateAndEnableOfTheWholeCopyBeforeItStarts) {
    Object& root = load(kTree);
    frames(1);
    // Drops the events of the original's load and start, since the copy's probes carry the same
    // labels.
    events().clear();
    rt.scene().copy(root, Vec3(5, 0, 0), 0);
    std::vector<std::string> expected = {"root:create", "root:enable", "a:create",
                                         "a:enable",    "a1:create",   "a1:enable"};
    EXPECT_EQ(events(), expected);
    frames(1);
    EXPECT_LT(indexOf("a1:start"), indexOf("root:start"));
}

TEST_F(SceneLifecycle, AComponentStartsOnceOnTheFrameAfterItIsFirstEnabledAndActive) {
    Object& root = load(R"({"name": "Root", "children": [
        {"name": "Late", "components": [{"type": "Probe", "label": "late", "enabled": false}]},
        {"name": "Flicker", "components": [{"type": "Probe", "label": "flicker", "enabled": false}]},
        {"name": "Hidden", "active": false, "components": [{"type": "Probe", "label": "hidden"}]}]})");
    frames(3);
    EXPECT_EQ(indexOf("late:start"), size_t(-1)) << "disabled components wait";
    auto& late = *root.findChild("Late")->get<Probe>();
    auto& flicker = *root.findChild("Flicker")->get<Probe>();
    // Switched on and off between two frames, so no start may be left waiting for the coming
    // frame.
    flicker.setEnabled(true);
    flicker.setEnabled(false);
    late.setEnabled(true);
    late.setEnabled(false);
    late.setEnabled(true);
    root.findChild("Hidden")->setActive(true);
    frames(1);
    EXPECT_EQ(std::count(events().begin(), events().end(), "late:start"), 1) << "enabled twice, one start";
    EXPECT_EQ(std::count(events().begin(), events().end(), "hidden:start"), 1);
    EXPECT_EQ(indexOf("flicker:start"), size_t(-1)) << "switched off again before the frame";
    // Flicker now stays on and gets its first start; late is toggled after having started, so its
    // count must remain 1.
    flicker.setEnabled(true);
    late.setEnabled(false);
    late.setEnabled(true);
    frames(2);
    EXPECT_EQ(std::count(events().begin(), events().end(), "flicker:start"), 1);
    EXPECT_EQ(std::count(events().begin(), events().end(), "late:start"), 1) << "started once for good";
}

TEST_F(SceneLifecycle, RemovalWaitsForGameTimeAndRetiresHandles) {
    Object& root = load(kTree);
    Ref<Object> a = root.findChild("A");
    Ref<Probe> probe = a->get<Probe>();
    // At half speed a frame of 1/60 s adds 1/120 s of game time: 50 frames reach about 0.42 s,
    // short of the 0.5 s delay, and 15 more reach about 0.54 s.
    rt.time().timeScale = 0.5f;
    rt.scene().remove(*a, 0.5f); // one second of real time at half speed
    rt.scene().remove(*a, 0.5f); // twice is harmless
    frames(50);
    ASSERT_TRUE(a) << "still there before its delay ran out";
    // A delayed removal does not count as pending while its delay is still running.
    EXPECT_FALSE(a->removalPending());
    frames(15);
    EXPECT_FALSE(a);
    EXPECT_FALSE(probe);
    EXPECT_FALSE(Ref<Object>(root.findChild("A/A1")));
    // Children go before parents.
    EXPECT_LT(indexOf("a1:destroy"), indexOf("a:destroy"));
    // A new object may reuse the slot; the old handle stays dead.
    for (int i = 0; i < 8; ++i) rt.scene().createObject("filler");
    EXPECT_FALSE(a);
    EXPECT_FALSE(probe);
}

// Removes its target during onFrame; the target's later onFrame in the same frame still runs safely.
class Remover : public Component {
  public:
    // A Ref tests false once its object is destroyed, so onFrame does nothing in the frames after
    // the removal.
    Ref<Object> victim;
    void onFrame() override {
        if (victim) {
            scene().remove(*victim);
            scene().remove(*victim);
        }
    }
};

TEST_F(SceneLifecycle, RemovingDuringIterationIsSafeAndTakesEffectAtTheEndOfTheFrame) {
    Registry::global().add<Remover>("Remover");
    Object& root = load(kTree);
    auto& remover = rt.scene().createObject("remover").add<Remover>();
    Object* a = root.findChild("A");
    remover.victim = a;
    Ref<Probe> probe = a->get<Probe>();
    frames(1);
    EXPECT_FALSE(probe);
    EXPECT_EQ(std::count(events().begin(), events().end(), "a:destroy"), 1);
    EXPECT_EQ(std::count(events().begin(), events().end(), "a:disable"), 1);
}

TEST_F(SceneLifecycle, FixedStepsFollowTheStepLengthWhenItChangesMidRun) {
    load(kTree);
    Probe* probe = rt.scene().find<Probe>();
    const float dt = 1.0f / 60;
    frames(60, dt); // one second at 0.02: 50 steps
    EXPECT_EQ(probe->steps, 50);
    rt.time().fixedDeltaTime = 0.006f;
    frames(30, dt); // half a second at 0.006: 83 steps (plus what was left over)
    // steps is a running total, so the count at each change of step length is subtracted to get
    // the steps of one phase.
    int afterFine = probe->steps;
    EXPECT_NEAR(afterFine - 50, 83, 1);
    rt.time().fixedDeltaTime = 0.02f;
    frames(60, dt);
    EXPECT_NEAR(probe->steps - afterFine, 50, 1);
    EXPECT_LT(rt.scene().physicsAccumulator(), 0.02f + 1e-4f);
}

TEST_F(SceneLifecycle, LongFramesAreClampedBeforeScaling) {
    load(kTree);
    rt.time().timeScale = 0.5f;
    // The 2 s frame is cut to 1/3 s and then halved by timeScale, giving about 0.167 s; scaling
    // first would give 1 s, cut to 1/3 s. The unscaled time keeps the full 2 s.
    rt.frame(2.0f);
    EXPECT_FLOAT_EQ(rt.time().deltaTime, (1.0f / 3) * 0.5f);
    EXPECT_FLOAT_EQ(rt.time().unscaledDeltaTime, 2.0f);
}

TEST_F(SceneLifecycle, CopyRemapsReferencesInsideTheTreeAndKeepsOutsideOnes) {
    Object& outside = rt.scene().createObject("Outside");
    Object& original = load(R"({
      "name": "T", "components": [{"type": "Probe", "label": "t", "target": {"ref": "Child"},
                                   "peer": {"ref": "Child", "component": "Probe"}, "list": [{"ref": ""}, {"ref": "Child"}]}],
      "children": [{"name": "Child", "components": [{"type": "Probe", "label": "c"}]}]})");
    // peer is the child's probe, so this gives the child a reference that leaves the copied tree;
    // its copy must still point at the same outside object.
    original.get<Probe>()->peer->target = &outside;
    Object& copy = rt.scene().copy(original, Vec3(0), 0);
    Probe* p = copy.get<Probe>();
    Object* copyChild = copy.findChild("Child");
    EXPECT_EQ(p->target.get(), copyChild);
    EXPECT_EQ(p->peer.get(), copyChild->get<Probe>());
    ASSERT_EQ(p->list.size(), 2u);
    EXPECT_EQ(p->list[0].get(), &copy);
    EXPECT_EQ(p->list[1].get(), copyChild);
    EXPECT_EQ(copyChild->get<Probe>()->target.get(), &outside) << "outside references stay";
    EXPECT_EQ(p->label, "t");
}

TEST_F(SceneLifecycle, MessagesReachRegisteredHandlersWithTheirArgument) {
    load(kTree);
    frames(1);
    events().clear();
    EXPECT_TRUE(rt.scene().sendMessageTo("A", "Poke", std::string("7")));
    EXPECT_EQ(events(), std::vector<std::string>{"a:poke7"});
    // Capture begins after the successful send, so the logged name comes from the failed one.
    LogCapture cap;
    EXPECT_FALSE(rt.scene().sendMessageTo("Nobody", "Poke", 1));
    EXPECT_TRUE(cap.contains("Nobody"));
}

TEST_F(SceneLifecycle, TemplatesCopyIntoTheSceneAndSceneLoadsAreDeferred) {
    rt.templates().add("test/thing",
                       R"({"name": "Thing", "components": [{"type": "Probe", "label": "thing"}]})");
    // The placement's name replaces the template's "Thing", and its two-number position leaves z
    // at 0.
    load(
        R"({"name": "Root", "children": [{"template": "test/thing", "name": "Placed", "position": [3, 4]}]})");
    Object* placed = rt.scene().findObject("Placed");
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->transform().position(), Vec3(3, 4, 0));
    EXPECT_EQ(placed->get<Probe>()->label, "thing");
    EXPECT_TRUE(rt.templates().scene().dormant());
}

} // namespace
