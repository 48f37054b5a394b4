/*
 * Watches a tractor body for a lasting rest on the ground and then asks CamEffect for the black
 * screen. Contact events keep the body's ground flag, the two sensors supply theirs, and the frame
 * update times how long the combined condition holds. The grayscale swing is a separate routine
 * that the respawn request does not start.
 */
#include "game/hazards/TracktorMenu.h"

#include <cmath>

#include "engine/physics2d/Contact2D.h"
#include "engine/render/CameraEffects.h"
#include "game/scenery/Terrain2D.h"
#include "game/ui/CamEffect.h"
#include "game/vehicles/ChassisConnect.h"

namespace game {

void TracktorMenu::fields(engine::FieldList<TracktorMenu>& f) {
    f.add("isFly", &TracktorMenu::isFly)
        .ref("_chassis", &TracktorMenu::_chassis)
        .add("_onGround", &TracktorMenu::_onGround)
        .add("resp", &TracktorMenu::resp)
        .add("tmpTimer", &TracktorMenu::tmpTimer);
    f.method("PlayScreenBlack", &TracktorMenu::PlayScreenBlack);
}

void TracktorMenu::onStart() {
    // The search starts at the parent so that sensors beside the body are found too; without a
    // parent it covers the body's own tree.
    engine::Object& tree = object().parent() ? *object().parent() : object();
    _chassis.clear();
    for (ChassisConnect* sensor : tree.getAllInChildren<ChassisConnect>())
        if (sensor->isActiveAndEnabled()) _chassis.emplace_back(sensor);
    if (_chassis.size() < 2)
        engine::logError(object().path(), ": TracktorMenu._chassis: the tractor needs two ChassisConnect parts, found ",
                         _chassis.size(), "; it never asks for a respawn");
}

bool TracktorMenu::resting() const {
    // A missing or removed sensor counts as not resting, so no respawn is asked for.
    if (!_onGround || _chassis.size() < 2 || !_chassis[0] || !_chassis[1]) return false;
    return !_chassis[0]->_onGround && !_chassis[1]->_onGround;
}

void TracktorMenu::onFrame() {
    if (!resting()) {
        isFly = false;
        // Rest must be unbroken: 0.9 s followed by one frame off the condition starts again from
        // 0.
        tmpTimer = 0;
        return;
    }
    isFly = true;
    tmpTimer += time().deltaTime;
    if (tmpTimer > kRestSeconds && !resp) {
        if (CamEffect* fade = scene().find<CamEffect>()) fade->PlayScreenBlack(object());
        // Keeps later frames from asking again; this class does not clear it.
        resp = true;
    }
}

void TracktorMenu::onContactBegin(const engine::Contact2D& contact) {
    if (contact.otherObject && Terrain2D::isGround(contact.other())) _onGround = true;
}

void TracktorMenu::onContactEnd(const engine::Contact2D& contact) {
    if (contact.otherObject && Terrain2D::isGround(contact.other())) _onGround = false;
}

void TracktorMenu::PlayScreenBlack() { startRoutine(ScreenBlack()); }

engine::Routine TracktorMenu::ScreenBlack() {
    engine::Grayscale* gray = scene().find<engine::Grayscale>();
    for (float i = -1.1f; i < 1.1f; i += 0.1f) {
        // The offset is |i| - 1: about 0.1 at i = -1.1, -0.5 at -0.5, -1 near 0, then back up.
        if (gray) gray->rampOffset = -(1 - std::fabs(i));
        co_await engine::wait(kGrayStep);
    }
}

} // namespace game
