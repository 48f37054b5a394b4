#pragma once
#include <map>
#include <set>
#include <string>

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Input;

// Game pads through SDL's game-controller API: the right trigger holds the gas ("Jump"), the left
// one the brake ("Brake"), each once pressed past half (the game's controls are buttons, so a
// trigger is on or off); A and X are "Boom", B and Y "Turn"; Start is the Escape key (pause and
// resume). Pads come and go while the game runs: one plugged in is opened, one pulled out lets go of
// everything it held.
class GameControllers {
  public:
    static constexpr int kPressedPastHalf = 16384; // of the trigger's 0..32767

    GameControllers() = default;
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;

    // Opens the pads already plugged in (needs SDL's game-controller system; false without it).
    bool start();
    // True when the event was a pad's; the input hears what it means.
    bool handle(const SDL_Event& event, Input& input);
    int connected() const { return int(open_.size()); }

  private:
    void set(Input& input, int pad, const std::string& button, bool down);
    void releaseAll(Input& input, int pad);
    std::map<int, _SDL_GameController*> open_;          // by joystick instance id
    std::map<int, std::set<std::string>> held_;        // what each pad holds
    std::map<int, bool> startHeld_;
};

} // namespace engine
