/*
 * Runs the placement hint and remembers its dismissal. At start the stored "helper" value decides
 * whether the hand and text stay up or gaz is shown instead. AddStick passes the hand's world
 * position to CreateStickman, and HideHelper makes the same switch and stores it.
 */
#include "game/ragdoll/HandHelper.h"

#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "game/ragdoll/CreateStickman.h"

namespace game {

void HandHelper::fields(engine::FieldList<HandHelper>& f) {
    f.add("_hide", &HandHelper::_hide).ref("_create", &HandHelper::_create).ref("text", &HandHelper::text).ref("gaz", &HandHelper::gaz);
    f.method("AddStick", &HandHelper::AddStick).method("HideHelper", &HandHelper::HideHelper);
}

void HandHelper::onStart() {
    if (gaz) gaz->setActive(false);
    engine::Prefs& prefs = runtime().prefs();
    // With nothing stored, _hide keeps the value it already has.
    if (prefs.hasKey("helper")) _hide = prefs.getInt("helper");
    if (_hide == 1) {
        if (text) text->setActive(false);
        if (gaz) gaz->setActive(true);
        object().setActive(false);
    }
    _create = scene().find<CreateStickman>();
}

// A hand on the screen has its place in canvas pixels; the figure goes to the world point under it.
engine::Vec3 HandHelper::seenAt() const {
    const engine::Vec3 own = transform().position();
    const auto* rect = object().get<engine::UiRect>();
    const engine::Camera* cam = _create ? _create->cam.get() : nullptr;
    // Without a rectangle or a camera the hand's own position serves as the world point.
    if (!rect || !cam) return own;
    // The rectangle is x, y, width, height, so its centre is taken: x 100 and width 40 give 120.
    const glm::vec4 r = rect->screenRect();
    return cam->screenToWorldPoint({r.x + r.z * 0.5f, r.y + r.w * 0.5f, 0});
}

void HandHelper::AddStick() {
    if (_create) _create->AddStickHelper(seenAt());
}

void HandHelper::HideHelper() {
    object().setActive(false);
    if (text) text->setActive(false);
    if (gaz) gaz->setActive(true);
    runtime().prefs().setInt("helper", 1);
}

engine::Vec2 HandHelper::WorldToScreenPoint(const engine::Camera* cam, engine::Vec3 worldPoint) {
    if (!cam) return {worldPoint.x, worldPoint.y};
    return engine::Vec2(cam->worldToScreenPoint(worldPoint));
}

} // namespace game
