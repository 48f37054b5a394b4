/*
 * Turns SDL game pad events into held buttons and the Escape key of the input. Each pad's holds
 * are kept apart under its joystick instance id, and the input is told the union over the pads,
 * since it knows controllers only as one source. start must succeed before SDL sends pad events,
 * and handle then opens, reads and closes pads as those events arrive.
 */
#include "engine/input/GameControllers.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
const char* buttonFor(int button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_X:
        return "Boom";
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_Y:
        return "Turn";
    default:
        return nullptr;
    }
}
} // namespace

GameControllers::~GameControllers() {
    for (auto& [id, pad] : open_)
        if (pad) SDL_GameControllerClose(pad);
}

bool GameControllers::start() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        logInfo("game pads: ", SDL_GetError(), "; playing without them");
        return false;
    }
    // Pads plugged in before the start come as "added" events too; they are opened then.
    return true;
}

void GameControllers::set(Input& input, int pad, const std::string& button, bool down) {
    std::set<std::string>& mine = held_[pad];
    // A trigger sends an event for each small movement; only a crossing of the threshold gets past
    // here to the input.
    if (down == bool(mine.count(button))) return;
    if (down)
        mine.insert(button);
    else
        mine.erase(button);
    // Held while any pad holds it.
    bool any = false;
    // If pads 0 and 1 both hold "Jump" and pad 0 lets go, the result is still true, so the input
    // keeps the button held.
    for (const auto& [id, buttons] : held_) any = any || buttons.count(button);
    input.setHeld(InputSource::Controller, button, any);
}

void GameControllers::releaseAll(Input& input, int pad) {
    // A copy, because set erases from held_[pad] while the loop runs.
    const std::set<std::string> mine = held_[pad];
    for (const std::string& b : mine) set(input, pad, b, false);
    // Must follow the loop, since set would create the entry again.
    held_.erase(pad);
    // Escape is a key rather than a button, so held_ does not cover it and it is released
    // separately.
    if (startHeld_[pad]) input.setKey("Escape", false);
    startHeld_.erase(pad);
}

bool GameControllers::handle(const SDL_Event& e, Input& input) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // `which` is the device index here; the instance id comes with every later event.
        SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
        // The event was still a pad's, so it counts as handled although no pad opened.
        if (!pad) return true;
        const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (open_.count(id)) {
            // SDL counts the opens of a pad, so this gives back only the extra one and the stored
            // handle stays valid.
            SDL_GameControllerClose(pad); // the same pad again
            return true;
        }
        open_[id] = pad;
        logInfo("game pad connected: ", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed");
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        const int id = e.cdevice.which;
        // Done even for a pad that was not opened; with nothing held it changes nothing.
        releaseAll(input, id);
        if (auto it = open_.find(id); it != open_.end()) {
            if (it->second) SDL_GameControllerClose(it->second);
            open_.erase(it);
            logInfo("game pad disconnected");
        }
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        // A value of 16383 is released and 16384 is pressed. Stick axes are consumed too, but hold
        // nothing.
        const bool past = e.caxis.value >= kPressedPastHalf;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) set(input, e.caxis.which, "Jump", past);
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) set(input, e.caxis.which, "Brake", past);
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) {
            // Remembered per pad so that pulling the pad out while Start is down can let go of
            // Escape.
            startHeld_[e.cbutton.which] = down;
            input.setKey("Escape", down);
        } else if (const char* b = buttonFor(e.cbutton.button)) {
            set(input, e.cbutton.which, b, down);
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace engine
