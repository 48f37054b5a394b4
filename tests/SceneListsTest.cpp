// The scene's lists kept up to date by what changes (the callers of each hook, components by type,
// objects by tag): they must answer as a sweep over every object would.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"

using namespace engine;

namespace {

std::vector<std::string>& calls() {
    static std::vector<std::string> log;
    return log;
}

class LateCaller : public Component {
  public:
    std::string label;
    void onFrame() override { calls().push_back(label); }
    void onPhysicsStep() override { calls().push_back(label + ":step"); }
};

class EarlyCaller : public LateCaller {
  public:
    static void fields(FieldList<EarlyCaller>& f) { f.order(-50); }
};

class SceneLists : public ::testing::Test {
  protected:
    void SetUp() override {
        Registry::global().add<LateCaller>("ListsLateCaller");
        Registry::global().add<EarlyCaller>("ListsEarlyCaller");
        calls().clear();
    }
    template <class T> T& caller(Object& o, const std::string& label) {
        T& c = o.add<T>();
        c.label = label;
        return c;
    }
    // The frame hooks of one frame, in the order they ran (a frame of one physics step).
    std::vector<std::string> frame() {
        calls().clear();
        rt.frame(rt.time().fixedDeltaTime);
        std::vector<std::string> frames;
        for (const std::string& c : calls())
            if (c.find(':') == std::string::npos) frames.push_back(c);
        return frames;
    }
    Runtime rt;
    Scene& scene = rt.scene();
};

using Calls = std::vector<std::string>;

TEST_F(SceneLists, CallsKeepTypeOrderThenCreationOrderAsComponentsComeAndGo) {
    Object& hidden = scene.createObject("Hidden");
    hidden.setActive(false);
    caller<LateCaller>(hidden, "hidden"); // the oldest, started only once its object is shown
    Object& a = scene.createObject("A");
    caller<LateCaller>(a, "a");
    Object& b = scene.createObject("B");
    caller<EarlyCaller>(b, "b");
    EXPECT_EQ(frame(), (Calls{"b", "a"}));
    EXPECT_EQ(calls().front(), "b:step") << "steps follow the same order";

    caller<LateCaller>(scene.createObject("C"), "c");
    EarlyCaller& d = caller<EarlyCaller>(a, "d"); // newer than c, on an older object
    scene.remove(b);                               // still called in the frame it goes at the end of
    EXPECT_EQ(frame(), (Calls{"b", "d", "a", "c"}));
    EXPECT_EQ(scene.find<EarlyCaller>(), &d) << "the removed one left the type's list";

    scene.remove(d);
    caller<EarlyCaller>(scene.createObject("E"), "e");
    EXPECT_EQ(frame(), (Calls{"d", "e", "a", "c"}));
    hidden.setActive(true);
    EXPECT_EQ(frame(), (Calls{"e", "hidden", "a", "c"}));
    EXPECT_EQ(scene.find<LateCaller>(), hidden.get<LateCaller>()) << "the oldest of the type, now active";

    // Removed in the same frame as new ones come: neither list keeps a stale entry.
    scene.remove(a);
    caller<LateCaller>(scene.createObject("F"), "f");
    EXPECT_EQ(frame(), (Calls{"e", "hidden", "a", "c", "f"}));
    EXPECT_EQ(frame(), (Calls{"e", "hidden", "c", "f"}));
}

TEST_F(SceneLists, ObjectsByTagKeepCreationOrderThroughRetagsCopiesAndRemovals) {
    Object& x = scene.createObject("X");
    x.setTag("Crate");
    Object& y = scene.createObject("Y");
    Object& z = scene.createObject("Z");
    z.setTag("Crate");
    y.setTag("Crate"); // tagged after z, listed before it
    Object& copy = scene.copy(x);
    EXPECT_EQ(scene.findWithTag("Crate"), (std::vector<Object*>{&x, &y, &z, &copy}));
    z.setTag("Barrel");
    EXPECT_EQ(scene.findWithTag("Crate"), (std::vector<Object*>{&x, &y, &copy}));
    EXPECT_EQ(scene.findWithTag("Barrel"), (std::vector<Object*>{&z}));
    y.setActive(false);
    EXPECT_EQ(scene.findWithTag("Crate"), (std::vector<Object*>{&x, &copy})) << "active objects only";

    scene.remove(x);
    rt.frame(1.0f / 60);
    EXPECT_EQ(scene.findWithTag("Crate"), (std::vector<Object*>{&copy}));
    z.setTag("Untagged");
    EXPECT_TRUE(scene.findWithTag("Barrel").empty());
    std::vector<Object*> untagged = scene.findWithTag("Untagged");
    EXPECT_NE(std::find(untagged.begin(), untagged.end(), &z), untagged.end());
    EXPECT_EQ(std::find(untagged.begin(), untagged.end(), &copy), untagged.end());
}

} // namespace
