#pragma once
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int id = 0;
    Vec2 position; // screen pixels of the logical canvas, origin top-left
    TouchPhase phase = TouchPhase::Began;
};

// Who holds a virtual button; a button is held while any source holds it.
enum class InputSource { Keyboard, Screen, Script, Controller };

// One write to the input from outside the scene, as a recording keeps it.
struct InputWrite {
    enum class Kind { Hold, Key, TouchDown, TouchMove, TouchUp, Click, Clear };
    Kind kind = Kind::Hold;
    InputSource source = InputSource::Script; // for Hold
    std::string name;                         // button, key or click target
    bool down = false;                        // for Hold and Key
    int id = 0;                               // for touches
    Vec2 position;
};

// Input state for one frame. Sources write between frames (or during one, taking effect at the next
// beginFrame); readers see a stable state for the whole frame.
class Input {
  public:
    // Virtual buttons by name ("Jump", "Brake", "Boom", "Turn", "Create", "Fire1").
    bool held(const std::string& button) const;
    bool pressed(const std::string& button) const;  // went down this frame
    bool released(const std::string& button) const; // went up this frame
    void setHeld(InputSource source, const std::string& button, bool down);

    // Keys by name ("Escape", "Left", "Right", "Space", "A", "T", "F3").
    bool keyHeld(const std::string& key) const;
    bool keyPressed(const std::string& key) const;
    // Also maps the desktop bindings onto virtual buttons and the "Horizontal" axis.
    void setKey(const std::string& key, bool down);

    // Replaces the desktop bindings of keys to virtual buttons (key name to button name) until
    // restoreDefaultBindings; keys not listed then hold no button. The axes keep their keys.
    void setBindings(std::map<std::string, std::string> keyToButton);
    void restoreDefaultBindings();

    float axisRaw(const std::string& axis) const;
    // Moves toward the raw value at 3 units per second, snapping through zero on reversal.
    float axis(const std::string& axis) const;

    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return int(touches_.size()); }
    // Pointer events of mouse, SDL touch and scripts. Ids are per source; the mouse uses 0.
    void touchDown(int id, Vec2 screen);
    void touchMove(int id, Vec2 screen);
    void touchUp(int id);

    // UI clicks by object path or name, requested by scripts; the UI consumes them during the frame.
    void requestClick(const std::string& target);
    std::vector<std::string> takeClickRequests();

    void beginFrame(float realDeltaTime);
    // The runtime marks the span in which the scene runs (its frame, removals, scene loads).
    void setSceneRunning(bool running) { sceneRunning_ = running; }
    bool sceneRunning() const { return sceneRunning_; }

    // Sees every write made outside that span (window, scripts, drivers, the keyboard's keys rather
    // than the buttons they hold). The scene's own on-screen buttons are left out: a replay of the
    // same touches makes them again.
    std::function<void(const InputWrite&)> journal;
    // Asked before such a write takes effect; false drops it (a replay keeps the live input out).
    std::function<bool(const InputWrite&)> gate;
    // The writes that rebuild what is held now (buttons by source, keys, touches), for a recording
    // that starts while something is held.
    std::vector<InputWrite> heldAsWrites() const;
    // Releases everything (window focus lost, scene reset in tests).
    void clear();

  private:
    const char* buttonForKey(const std::string& key) const;
    void rebindHeldKeys();

    std::optional<std::map<std::string, std::string>> bindings_;
    std::map<std::string, std::set<InputSource>> holders_;
    std::set<std::string> heldNow_, heldBefore_;
    std::set<std::string> keysDown_, keysNow_, keysBefore_;
    struct PendingTouch {
        int id;
        Vec2 pos;
        bool down;
        bool up;
    };
    std::vector<PendingTouch> pendingTouches_;
    std::vector<Touch> touches_;
    std::map<int, Vec2> activeTouches_;
    std::vector<std::string> clicks_, frameClicks_;
    std::map<std::string, float> smoothed_;
    bool sceneRunning_ = false;
    // False when the gate drops the write.
    bool note(const InputWrite& w) const {
        if (sceneRunning_) return true;
        if (gate && !gate(w)) return false;
        if (journal) journal(w);
        return true;
    }
};

} // namespace engine
