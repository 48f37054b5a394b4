// A scene's own key bindings replace the desktop ones while they are on, and give them back.
#include "GameTestSupport.h"

using namespace engine;

namespace {

class KeyBindingsTest : public gametest::GameTest {};

TEST_F(KeyBindingsTest, SceneKeysReplaceTheDesktopBindingsWhileOn) {
    Input& in = rt.input();
    in.setKey("Left Ctrl", true); // as the window names it
    frames(1);
    EXPECT_TRUE(in.held("Fire1"));
    in.setKey("Left Ctrl", false);

    load(R"({"name": "Keys", "components": [{"type": "KeyBindings",
        "keys": [["Space", "Jump"], ["Left Ctrl", "Fire1"], ["Right Ctrl", "Fire1"]]}]})");
    in.setKey("Right", true);
    frames(1);
    EXPECT_FALSE(in.held("Jump")) << "moving right is not jumping here";
    EXPECT_EQ(in.axisRaw("Horizontal"), 1);
    in.setKey("Space", true);
    frames(1);
    EXPECT_TRUE(in.held("Jump"));
    EXPECT_FALSE(in.held("Boom"));

    // Keys still down take their old meaning back when the scene's bindings go.
    rt.scene().remove(find("Keys"));
    frames(2);
    EXPECT_TRUE(in.held("Boom"));
    EXPECT_TRUE(in.held("Jump")) << "Right is the gas again";
    in.setKey("Right", false);
    frames(1);
    EXPECT_FALSE(in.held("Jump"));
}

TEST_F(KeyBindingsTest, AMalformedEntryIsLoggedWithItsPlaceAndLeftOut) {
    LogCapture log;
    load(
        R"({"name": "Keys", "components": [{"type": "KeyBindings", "keys": [["Space"], ["Space", "Jump"]]}]})",
        "keys.json");
    EXPECT_TRUE(log.contains("keys.json: Keys: KeyBindings.keys[0]: an entry is")) << log.text();
    rt.input().setKey("Space", true);
    frames(1);
    EXPECT_TRUE(rt.input().held("Jump"));
}

} // namespace
