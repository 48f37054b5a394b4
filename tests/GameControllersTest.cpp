/*
 * Feeds hand-made SDL controller events to GameControllers and reads the outcome from Input, so no
 * real pad is needed. The helpers build one event each for a given pad id; handle turns it into
 * virtual buttons or keys, and beginFrame opens the frame in which they are read. The single test
 * keeps the same pads and input throughout, so what one step leaves held matters to the steps
 * after it.
 */
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include "engine/input/GameControllers.h"
#include "engine/input/Input.h"

namespace {

SDL_Event axis(int pad, int which, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = Uint8(which);
    e.caxis.value = Sint16(value);
    return e;
}

SDL_Event button(int pad, int which, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = Uint8(which);
    return e;
}

SDL_Event removed(int pad) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = pad;
    return e;
}

// Synthetic pad events, as SDL delivers them, through to the virtual buttons the game reads.
TEST(GameControllers, TriggersAndButtonsHoldTheGamesButtonsAndAPulledPadLetsGo) {
    engine::GameControllers pads;
    engine::Input input;
    // One event makes one frame, so pressed, which reports a fresh press, can be checked straight
    // after the event that caused it.
    auto feed = [&](const SDL_Event& e) {
        EXPECT_TRUE(pads.handle(e, input));
        input.beginFrame(1.0f / 60);
    };
    // The full pull is 32767, so half is about 16383: 12000 stays below it and 20000 passes it.
    feed(axis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 12000));
    EXPECT_FALSE(input.held("Jump")) << "not yet past half";
    feed(axis(3, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000));
    EXPECT_TRUE(input.pressed("Jump"));
    feed(axis(3, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767));
    EXPECT_TRUE(input.held("Brake"));
    feed(axis(3, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0));
    EXPECT_FALSE(input.held("Brake"));
    feed(button(3, SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_TRUE(input.pressed("Boom"));
    feed(button(3, SDL_CONTROLLER_BUTTON_Y, true));
    EXPECT_TRUE(input.pressed("Turn"));
    feed(button(3, SDL_CONTROLLER_BUTTON_START, true));
    EXPECT_TRUE(input.keyPressed("Escape")) << "Start pauses as Escape does";
    feed(button(3, SDL_CONTROLLER_BUTTON_START, false));
    EXPECT_FALSE(input.keyHeld("Escape"));

    // A second pad holds the gas too; the first one pulled out leaves the second's gas held.
    feed(axis(7, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000));
    // Pad 3 still has A, Y and the right trigger down and no release was fed for them, so the
    // removal itself has to let go of Boom and Turn.
    feed(removed(3));
    EXPECT_TRUE(input.held("Jump"));
    EXPECT_FALSE(input.held("Boom"));
    EXPECT_FALSE(input.held("Turn"));
    feed(removed(7));
    EXPECT_FALSE(input.held("Jump"));

    // The keyboard's gas is not the pad's to let go.
    input.setKey("Right", true);
    feed(axis(9, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000));
    feed(removed(9));
    EXPECT_TRUE(input.held("Jump"));

    // False tells the caller that the event did not belong to a pad.
    SDL_Event other{};
    other.type = SDL_KEYDOWN;
    EXPECT_FALSE(pads.handle(other, input));
}

} // namespace
