#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Registry.h"

namespace engine {

template <class T> class FieldList;

// One named state: curves over its own time (seconds) for the object's local x, y, z rotation
// (degrees), scale (uniform, or per axis) and alpha (its Image, Text and SpriteRenderer). Empty curves leave
// their property alone. A looping state repeats every `length` seconds (the last key's time when 0).
struct AnimatorState {
    std::string name;
    bool loop = true;
    float length = 0;
    Curve x, y, rotation, scale, scaleX, scaleY, alpha;

    float duration() const;
};

template <> struct FieldTraits<AnimatorState> {
    static void load(const Json& j, AnimatorState& v, LoadContext& c);
    static Json save(const AnimatorState& v);
    static void remap(AnimatorState&, const CopyContext&) {}
};

// Plays one state at a time in game time. Switched off, it holds the pose and the time where they
// are, and goes on from there when switched on again.
class Animator : public Component {
  public:
    std::vector<AnimatorState> states;
    // The state playing; content names the first (the first state when empty).
    std::string currentState;
    float speed = 1;

    static void fields(FieldList<Animator>& f);
    void onStart() override;
    void onFrame() override;

    // Restarts the named state from its beginning; an unknown name is logged and ignored.
    void play(const std::string& state);
    float stateTime() const { return time_; }

  private:
    const AnimatorState* find(const std::string& name) const;
    void apply(const AnimatorState& s, float t);
    float time_ = 0;
};

} // namespace engine
