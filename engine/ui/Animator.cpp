/*
 * Plays keyed curves onto an object's transform and the alpha of its graphics. Content loading
 * fills the states; onStart poses the object, then onFrame advances time_ by scaled game time and
 * hands the current state to apply. Calling play switches state and restarts the time. The kCurves
 * table ties each content key to its curve and is shared by loading, saving and the duration,
 * while apply names the curves itself.
 */
#include "engine/ui/Animator.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

struct CurveSlot {
    const char* key;
    Curve AnimatorState::*curve;
};

// A new curve needs an entry here to be loaded, saved and counted in the duration, and its own
// code in Animator::apply to have an effect.
constexpr CurveSlot kCurves[] = {{"x", &AnimatorState::x},
                                 {"y", &AnimatorState::y},
                                 {"rotation", &AnimatorState::rotation},
                                 {"scale", &AnimatorState::scale},
                                 {"scaleX", &AnimatorState::scaleX},
                                 {"scaleY", &AnimatorState::scaleY},
                                 {"alpha", &AnimatorState::alpha}};

} // namespace

// A positive length wins even when the keys end earlier or later: with length 2 and a last key at
// 3, the state lasts 2 seconds.
float AnimatorState::duration() const {
    if (length > 0) return length;
    float end = 0;
    for (const CurveSlot& s : kCurves) end = std::max(end, (this->*s.curve).endTime());
    return end;
}

void FieldTraits<AnimatorState>::load(const Json& j, AnimatorState& v, LoadContext& c) {
    if (!j.is_object()) c.fail("expected a state {\"name\": ..., curves}, got " + jsonKind(j));
    std::string field = c.field;
    for (auto& [key, value] : j.items()) {
        // The key is appended so that an error names the exact spot, such as "states.x" when the
        // field was "states".
        c.field = field + "." + key;
        if (key == "name") {
            FieldTraits<std::string>::load(value, v.name, c);
        } else if (key == "loop") {
            FieldTraits<bool>::load(value, v.loop, c);
        } else if (key == "length") {
            FieldTraits<float>::load(value, v.length, c);
        } else {
            const CurveSlot* slot = nullptr;
            for (const CurveSlot& s : kCurves)
                if (key == s.key) slot = &s;
            // The lines after this use slot without a check, so they rely on c.fail not returning.
            if (!slot)
                c.fail("unknown key \"" + key +
                       "\" (a state has name, loop, length and the curves x, y, rotation, "
                       "scale, scaleX, scaleY, alpha)");
            FieldTraits<Curve>::load(value, v.*slot->curve, c);
        }
    }
    // Restored before the name check, so that a missing name is reported against the state and not
    // against its last key.
    c.field = field;
    if (v.name.empty()) c.fail("a state needs a \"name\"");
}

Json FieldTraits<AnimatorState>::save(const AnimatorState& v) {
    Json out = {{"name", v.name}, {"loop", v.loop}, {"length", v.length}};
    for (const CurveSlot& s : kCurves)
        if (!(v.*s.curve).empty()) out[s.key] = FieldTraits<Curve>::save(v.*s.curve);
    return out;
}

void Animator::fields(FieldList<Animator>& f) {
    f.add("states", &Animator::states)
        .add("currentState", &Animator::currentState)
        .add("speed", &Animator::speed)
        .method("Play", &Animator::play);
}

// With duplicate names the first state wins. The pointer goes into states and is valid only until
// that vector changes.
const AnimatorState* Animator::find(const std::string& name) const {
    for (const AnimatorState& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::onStart() {
    if (currentState.empty() && !states.empty()) currentState = states.front().name;
    if (const AnimatorState* s = find(currentState)) apply(*s, time_);
}

// An unknown current state leaves both time and pose alone. Assigning currentState directly keeps
// time_ running; only play sets it back to 0.
void Animator::onFrame() {
    const AnimatorState* s = find(currentState);
    if (!s) return;
    time_ += time().deltaTime * speed;
    // Kept inside one loop so a long run does not wear away float precision.
    if (float d = s->duration(); s->loop && d > 0) time_ = std::fmod(time_, d);
    apply(*s, time_);
}

void Animator::play(const std::string& state) {
    const AnimatorState* s = find(state);
    if (!s) {
        logWarn(object().path(), ": Animator has no state \"", state, "\"");
        return;
    }
    currentState = state;
    time_ = 0;
    // While inactive, only the state and time are set; the pose follows at the next onFrame.
    if (isActiveAndEnabled()) apply(*s, 0);
}

void Animator::apply(const AnimatorState& s, float t) {
    float d = s.duration();
    if (s.loop && d > 0) t = std::fmod(t, d);
    Transform& tr = transform();
    if (!s.x.empty() || !s.y.empty()) {
        // Read first and written back whole, so z and an axis without a curve keep their values.
        Vec3 p = tr.localPosition();
        if (!s.x.empty()) p.x = s.x.evaluate(t);
        if (!s.y.empty()) p.y = s.y.evaluate(t);
        tr.setLocalPosition(p);
    }
    if (!s.rotation.empty()) tr.setLocalRotationZ(s.rotation.evaluate(t));
    if (!s.scale.empty() || !s.scaleX.empty() || !s.scaleY.empty()) {
        Vec3 sc = tr.localScale();
        // The uniform curve goes first so that a per-axis curve can override it: scale 2 with
        // scaleX 3 gives x 3 and y 2.
        if (!s.scale.empty()) sc.x = sc.y = s.scale.evaluate(t);
        if (!s.scaleX.empty()) sc.x = s.scaleX.evaluate(t);
        if (!s.scaleY.empty()) sc.y = s.scaleY.evaluate(t);
        tr.setLocalScale(sc);
    }
    if (!s.alpha.empty()) {
        float a = s.alpha.evaluate(t);
        if (Image* image = get<Image>()) image->color.a = a;
        if (Text* text = get<Text>()) text->color.a = a;
        if (SpriteRenderer* sprite = get<SpriteRenderer>()) sprite->color.a = a;
    }
}

} // namespace engine
