/*
 * Tests scripted input and the keyboard side of the input state. A script is parsed into events
 * with frame numbers, apply() passes those of one frame to the input, and beginFrame() turns them
 * into what the game reads as held, pressed or released. The remaining cases cover parse errors,
 * odd line endings, unreadable files and key bindings.
 */
#include <gtest/gtest.h>

#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

using namespace engine;

TEST(InputScript, DrivesHeldPressedAndReleasedFrameByFrame) {
    InputScript script = InputScript::parse(R"(
# frame action args
1 press Jump
3 release Jump
4 tap Turn
5 key Escape down
6 key Escape up
7 touch 1 down 100 200
8 touch 1 move 120 200
9 touch 1 up
)",
                                            "run.input");
    Input input;
    std::string trace;
    // The script is applied before beginFrame(), so an event written for frame 1 is already seen
    // in frame 1.
    for (uint64_t f = 0; f < 11; ++f) {
        script.apply(f, input);
        input.beginFrame(1.0f / 60);
        // Each frame adds its number and a letter for each state that holds: J held, p pressed, r
        // released, T and t for Turn, E for Escape, and @x/phase for a touch.
        trace += std::to_string(f) + ":";
        if (input.held("Jump")) trace += "J";
        if (input.pressed("Jump")) trace += "p";
        if (input.released("Jump")) trace += "r";
        if (input.pressed("Turn")) trace += "T";
        if (input.held("Turn")) trace += "t";
        if (input.keyPressed("Escape")) trace += "E";
        for (auto& t : input.touches())
            trace += "@" + std::to_string(int(t.position.x)) + "/" + std::to_string(int(t.phase));
        trace += " ";
    }
    // The tap on Turn is pressed and held in frame 4 only. The lifted touch is still listed in
    // frame 9, at its last x of 120, and is gone in frame 10.
    EXPECT_EQ(trace, "0: 1:Jp 2:J 3:r 4:Tt 5:E 6: 7:@100/0 8:@120/1 9:@120/3 10: ");
}

TEST(InputScript, BadLinesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"x press Jump", "s.input: line 1: expected a frame number, got \"x\""},
        {"\n3 jump Jump", "s.input: line 2: unknown action \"jump\""},
        {"3 key T sideways", "s.input: line 1: key needs a key name and down or up"},
        {"3 touch 0 down 5", "s.input: line 1: touch down needs x and y"},
        {"1 press Jump\n2 press Jmup", "s.input: line 2: unknown button \"Jmup\" (Jump, Brake, Boom, Turn, Create or Fire1)"},
        {"3 key Esc down", "s.input: line 1: unknown key \"Esc\""},
        {"3 press Jump now", "s.input: line 1: unexpected \"now\" after the press event"},
        {"3 key T down twice", "s.input: line 1: unexpected \"twice\" after the key event"},
        {"3 quit later", "s.input: line 1: unexpected \"later\" after the quit event"},
        {"3 touch 0 down 5 1e400", "s.input: line 1: touch down needs x and y"},
        {"99999999999999999999 quit", "s.input: line 1: expected a frame number, got \"99999999999999999999\""},
    };
    // Empty lines count towards the line number, and numbers too large for their type are refused:
    // 1e400 as a coordinate and twenty nines as a frame.
    for (auto& c : cases) {
        try {
            InputScript::parse(c.text, "s.input");
            ADD_FAILURE() << c.text;
        } catch (const LoadError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

// Windows line endings, clicks with spaces in their paths, and keys the window reports.
TEST(InputScript, CrlfAndNamesAsWritten) {
    InputScript script = InputScript::parse("1 click Canvas/Levels/Level 1\r\n2 key F3 down\r\n3 quit\r\n", "s.input");
    ASSERT_EQ(script.events().size(), 3u);
    EXPECT_EQ(script.events()[0].name, "Canvas/Levels/Level 1");
    EXPECT_EQ(script.events()[1].name, "F3");
    EXPECT_FALSE(script.quitRequested(2));
    EXPECT_TRUE(script.quitRequested(3));
}

TEST(InputScript, AFolderOrMissingFileIsAnError) {
    // The temporary directory exists but is no file, so it must be refused like a missing path.
    EXPECT_THROW(InputScript::load(testing::TempDir()), LoadError);
    EXPECT_THROW(InputScript::load(testing::TempDir() + "/no-such.input"), LoadError);
}

TEST(Input, KeyboardBindingsHoldTheVirtualButtonsAndSmoothTheAxis) {
    Input input;
    input.setKey("D", true);
    input.setKey("Right", true);
    // Two keys hold the same button, so letting go of one must not release it.
    input.setKey("D", false);
    input.beginFrame(0.1f);
    EXPECT_TRUE(input.held("Jump")) << "Right still holds gas";
    EXPECT_FLOAT_EQ(input.axisRaw("Horizontal"), 1);
    // The smoothed axis moves 3 per second, which makes 0.3 after 0.1 s.
    EXPECT_NEAR(input.axis("Horizontal"), 0.3f, 1e-5);
    input.setKey("Right", false);
    input.setKey("Left", true);
    input.beginFrame(0.1f);
    EXPECT_FALSE(input.held("Jump"));
    EXPECT_TRUE(input.held("Brake"));
    // Without the snap, 0.1 s would only bring the axis from 0.3 back to 0.
    EXPECT_NEAR(input.axis("Horizontal"), -0.3f, 1e-5) << "reversal snaps through zero";
}
