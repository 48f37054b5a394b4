/*
 * Checks how component routines are suspended, resumed and stopped by the runtime's frames, and
 * how curves are evaluated. A probe component records a mark whenever one of its coroutines gets
 * past a point, and the tests advance the runtime in frames of 0.1 s and count the marks. Each
 * routine must be started on its component before frames can resume it.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"

using namespace engine;

namespace {

class Timed : public Component {
  public:
    // Holds game times in waitTwice and frame counts in everyFrame; the tests look only at how
    // many there are.
    std::vector<double> marks;
    bool reachedEnd = false;
    Routine waitTwice() {
        co_await wait(0.5f);
        marks.push_back(time().time);
        co_await wait(0.5f);
        marks.push_back(time().time);
        reachedEnd = true;
    }
    Routine everyFrame(int n) {
        for (int i = 0; i < n; ++i) {
            marks.push_back(double(time().frameCount));
            co_await nextFrame();
        }
    }
    // The stop is called while this same routine is running, so its second nextFrame is the one
    // that must never resume.
    Routine stopsItself() {
        co_await nextFrame();
        stopAllRoutines();
        co_await nextFrame();
        reachedEnd = true;
    }
};

class Routines : public ::testing::Test {
  protected:
    void SetUp() override { Registry::global().add<Timed>("Timed"); }
    Runtime rt;
    Timed& make() { return rt.scene().createObject("owner").add<Timed>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(0.1f);
    }
};

TEST_F(Routines, GameTimeWaitsStretchWithTheTimeScale) {
    Timed& t = make();
    t.startRoutine(t.waitTwice());
    frames(5);
    ASSERT_EQ(t.marks.size(), 1u);
    // Each frame now adds 0.05 s of game time: nine make 0.45 s, short of the wait, and eleven
    // make 0.55 s.
    rt.time().timeScale = 0.5f; // the second half-second now takes a whole second
    frames(9);
    EXPECT_EQ(t.marks.size(), 1u);
    frames(2);
    EXPECT_TRUE(t.reachedEnd);
}

TEST_F(Routines, TimeScaleZeroNeverEndsAGameTimeWait) {
    Timed& t = make();
    t.startRoutine(t.waitTwice());
    rt.time().timeScale = 0;
    frames(100);
    EXPECT_TRUE(t.marks.empty());
    rt.time().timeScale = 1;
    frames(6);
    EXPECT_EQ(t.marks.size(), 1u);
}

TEST_F(Routines, RunAtOnceUpToTheFirstSuspensionThenOncePerFrame) {
    Timed& t = make();
    t.startRoutine(t.everyFrame(3));
    // No frame has run yet, so this mark comes from startRoutine itself.
    EXPECT_EQ(t.marks.size(), 1u);
    frames(1);
    EXPECT_EQ(t.marks.size(), 2u);
    frames(5);
    EXPECT_EQ(t.marks.size(), 3u);
}

TEST_F(Routines, StopWhenTheOwnerIsDestroyedOrDeactivated) {
    Timed& a = make();
    a.startRoutine(a.waitTwice());
    Object& bObj = rt.scene().createObject("b");
    Timed& b = bObj.add<Timed>();
    b.startRoutine(b.waitTwice());
    rt.scene().remove(a.object());
    bObj.setActive(false);
    // Twenty frames are two seconds, twice what the routine needs, so a wait that had only been
    // paused would show up.
    frames(20);
    bObj.setActive(true);
    frames(20);
    EXPECT_TRUE(b.marks.empty()) << "deactivation stops a routine for good";
    EXPECT_FALSE(b.reachedEnd);
}

TEST_F(Routines, ARoutineMayStopItself) {
    Timed& t = make();
    t.startRoutine(t.stopsItself());
    frames(5);
    EXPECT_FALSE(t.reachedEnd);
}

TEST(CurveTest, EvaluatesBetweenKeysAndClampsOutside) {
    Curve c = Curve::fromPoints({{0, 0}, {1, 10}, {2, 0}});
    EXPECT_FLOAT_EQ(c.evaluate(-1), 0);
    EXPECT_FLOAT_EQ(c.evaluate(1), 10);
    EXPECT_FLOAT_EQ(c.evaluate(5), 0);
    EXPECT_GT(c.evaluate(0.5f), 0);
    EXPECT_LT(c.evaluate(0.5f), 10);
    // Both keys have slope 1 on each side, which makes the curve a straight line.
    Curve linear({{0, 0, 1, 1}, {1, 1, 1, 1}});
    EXPECT_NEAR(linear.evaluate(0.25f), 0.25f, 1e-5);
}

} // namespace
