/*
 * Collects writes from keyboard, screen, scripts and controllers, and turns them into per-frame
 * state. Writers change the live side (holders_, keysDown_, pendingTouches_, clicks_), and
 * beginFrame copies it into the snapshots that the readers query. Pressed and released come from
 * comparing this frame's snapshot with the last one. Outside the scene's span, writes first pass
 * note, which may drop them through the gate or report them to the journal.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Desktop bindings of the on-screen buttons. The window names keys as SDL does ("Left Ctrl");
// scripts may leave the space out.
const char* defaultButtonForKey(const std::string& key) {
    if (key == "Right" || key == "D") return "Jump";
    if (key == "Left" || key == "A") return "Brake";
    if (key == "Space") return "Boom";
    if (key == "T") return "Turn";
    if (key == "C") return "Create";
    if (key == "LeftCtrl" || key == "RightCtrl" || key == "Left Ctrl" || key == "Right Ctrl") return "Fire1";
    return nullptr;
}
constexpr float kAxisSpeed = 3.0f;
} // namespace

const char* Input::buttonForKey(const std::string& key) const {
    // Custom bindings replace the defaults entirely: once set, even an empty map leaves each key
    // without a button.
    if (!bindings_) return defaultButtonForKey(key);
    auto it = bindings_->find(key);
    // The pointer reaches into bindings_ and holds only until the bindings change.
    return it == bindings_->end() ? nullptr : it->second.c_str();
}

void Input::setBindings(std::map<std::string, std::string> keyToButton) {
    bindings_ = std::move(keyToButton);
    rebindHeldKeys();
}

void Input::restoreDefaultBindings() {
    if (!bindings_) return;
    bindings_.reset();
    rebindHeldKeys();
}

// Keys already down hold the buttons of the new bindings, and no longer those of the old ones.
void Input::rebindHeldKeys() {
    // Only the keyboard's hold goes; a button also held by the screen or a controller stays held.
    // A set left empty counts as not held in beginFrame.
    for (auto& [button, sources] : holders_) sources.erase(InputSource::Keyboard);
    for (const std::string& k : keysDown_)
        if (const char* b = buttonForKey(k)) setHeld(InputSource::Keyboard, b, true);
}

bool Input::held(const std::string& b) const { return heldNow_.count(b) != 0; }
// A button that goes down and up again between two beginFrame calls appears in neither snapshot,
// so it is never reported as pressed.
bool Input::pressed(const std::string& b) const { return heldNow_.count(b) && !heldBefore_.count(b); }
bool Input::released(const std::string& b) const { return !heldNow_.count(b) && heldBefore_.count(b); }

void Input::setHeld(InputSource source, const std::string& button, bool down) {
    // Keyboard holds skip note because setKey has already passed the key itself through it; noting
    // both would record one key press twice.
    if (source != InputSource::Keyboard && !note({InputWrite::Kind::Hold, source, button, down, 0, {}})) return;
    auto& h = holders_[button];
    if (down)
        h.insert(source);
    else
        h.erase(source);
}

bool Input::keyHeld(const std::string& key) const { return keysNow_.count(key) != 0; }
bool Input::keyPressed(const std::string& key) const {
    return keysNow_.count(key) && !keysBefore_.count(key);
}

void Input::setKey(const std::string& key, bool down) {
    // Checked before any state changes, so a dropped key leaves both keysDown_ and its button as
    // they were.
    if (!note({InputWrite::Kind::Key, InputSource::Keyboard, key, down, 0, {}})) return;
    if (down)
        keysDown_.insert(key);
    else
        keysDown_.erase(key);
    if (const char* b = buttonForKey(key)) {
        // Either binding of a button keeps it held.
        bool any = false;
        // Runs after keysDown_ is updated. With Right and D both down, letting go of D still finds
        // Right, so "Jump" stays held.
        for (const std::string& k : keysDown_)
            if (const char* kb = buttonForKey(k); kb && std::string(kb) == b) any = true;
        setHeld(InputSource::Keyboard, b, any);
    }
}

float Input::axisRaw(const std::string& axis) const {
    if (axis == "Horizontal") {
        float v = 0;
        if (keysNow_.count("Right") || keysNow_.count("D")) v += 1;
        if (keysNow_.count("Left") || keysNow_.count("A")) v -= 1;
        return v;
    }
    if (axis == "Vertical") {
        float v = 0;
        if (keysNow_.count("Up") || keysNow_.count("W")) v += 1;
        if (keysNow_.count("Down") || keysNow_.count("S")) v -= 1;
        return v;
    }
    return 0;
}

float Input::axis(const std::string& axis) const {
    auto it = smoothed_.find(axis);
    return it == smoothed_.end() ? 0 : it->second;
}

void Input::touchDown(int id, Vec2 screen) {
    if (!note({InputWrite::Kind::TouchDown, InputSource::Screen, "", true, id, screen})) return;
    pendingTouches_.push_back({id, screen, true, false});
}
void Input::touchMove(int id, Vec2 screen) {
    if (!note({InputWrite::Kind::TouchMove, InputSource::Screen, "", true, id, screen})) return;
    pendingTouches_.push_back({id, screen, false, false});
}
void Input::touchUp(int id) {
    if (!note({InputWrite::Kind::TouchUp, InputSource::Screen, "", false, id, {}})) return;
    // Carries no position; beginFrame keeps the touch's last one.
    pendingTouches_.push_back({id, {}, false, true});
}

void Input::requestClick(const std::string& target) {
    if (!note({InputWrite::Kind::Click, InputSource::Script, target, true, 0, {}})) return;
    clicks_.push_back(target);
}

std::vector<std::string> Input::takeClickRequests() {
    std::vector<std::string> out;
    // The swap empties the frame's list, so a second call in the same frame returns nothing.
    out.swap(frameClicks_);
    return out;
}

void Input::beginFrame(float dt) {
    // Must come before the rebuild, or the previous frame's state would be lost and no edge could
    // be seen.
    heldBefore_ = heldNow_;
    heldNow_.clear();
    for (auto& [name, sources] : holders_)
        if (!sources.empty()) heldNow_.insert(name);
    keysBefore_ = keysNow_;
    keysNow_ = keysDown_;

    for (const char* a : {"Horizontal", "Vertical"}) {
        // Reads keysNow_, so the key snapshot above has to be fresh.
        float raw = axisRaw(a);
        float& v = smoothed_[a];
        if (raw != 0 && v != 0 && (raw > 0) != (v > 0)) v = 0; // snap through zero on reversal
        // Steps by at most kAxisSpeed * dt without overshooting: at dt 0.1 a held key gives 0.3,
        // 0.6, 0.9, then 1. After release the same steps lead back to 0.
        v = raw > v ? std::min(raw, v + kAxisSpeed * dt) : std::max(raw, v - kAxisSpeed * dt);
    }

    // Ended touches leave; the rest become stationary unless moved this frame.
    std::vector<Touch> next;
    // An ended touch is thus visible for exactly one frame.
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended) next.push_back({t.id, t.position, TouchPhase::Stationary});
    // Applied in order of arrival. Down and move in one frame stay Began at the moved position;
    // down and up in one frame show only Ended. Moves and ups for an unknown id are ignored.
    for (const PendingTouch& p : pendingTouches_) {
        auto it = std::find_if(next.begin(), next.end(), [&](const Touch& t) { return t.id == p.id; });
        if (p.up) {
            if (it != next.end()) it->phase = TouchPhase::Ended;
        } else if (p.down) {
            if (it == next.end())
                next.push_back({p.id, p.pos, TouchPhase::Began});
            else
                *it = {p.id, p.pos, TouchPhase::Began};
        } else if (it != next.end()) {
            it->position = p.pos;
            if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        }
    }
    pendingTouches_.clear();
    touches_ = std::move(next);
    // Replaces the previous frame's list, so requests that were not taken in their frame are
    // dropped.
    frameClicks_ = std::move(clicks_);
    clicks_.clear();
}

std::vector<InputWrite> Input::heldAsWrites() const {
    std::vector<InputWrite> out;
    for (const std::string& k : keysDown_) out.push_back({InputWrite::Kind::Key, InputSource::Keyboard, k, true, 0, {}});
    for (const auto& [name, sources] : holders_)
        for (InputSource s : sources)
            if (s != InputSource::Keyboard) out.push_back({InputWrite::Kind::Hold, s, name, true, 0, {}});
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended) out.push_back({InputWrite::Kind::TouchDown, InputSource::Screen, "", true, t.id, t.position});
    return out;
}

void Input::clear() {
    // Passes the gate like other writes, so a replay can refuse it.
    if (!note({InputWrite::Kind::Clear, InputSource::Script, "", false, 0, {}})) return;
    holders_.clear();
    heldNow_.clear();
    // With both snapshots emptied, the dropped buttons are not reported as released. Bindings are
    // kept.
    heldBefore_.clear();
    keysDown_.clear();
    keysNow_.clear();
    keysBefore_.clear();
    touches_.clear();
    pendingTouches_.clear();
    smoothed_.clear();
}

} // namespace engine
