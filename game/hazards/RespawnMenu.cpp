#include "game/hazards/RespawnMenu.h"

#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Contact2D.h"
#include "game/scenery/Camera2DFollow.h"
#include "game/ui/CamEffect.h"

namespace game {

void RespawnMenu::fields(engine::FieldList<RespawnMenu>& f) {
    f.ref("zomb", &RespawnMenu::zomb)
        .ref("_point", &RespawnMenu::_point)
        .ref("_zombie", &RespawnMenu::_zombie)
        .ref("_tractor", &RespawnMenu::_tractor);
}

void RespawnMenu::onTriggerBegin(const engine::Contact2D& contact) {
    if (!contact.otherObject || !contact.other().compareTag(kVehicleTag)) return;
    if (CamEffect* fade = scene().find<CamEffect>()) fade->PlayScreenBlack(contact.other());
}

// The topmost ancestor of `part` that does not also hold this trigger: a tractor placed inside the scene
// file's tree stops below the file's root, a copied one is its own top-level tree.
engine::Object* RespawnMenu::tractorTree(engine::Object& part) const {
    auto holdsTrigger = [this](const engine::Object& o) {
        for (const engine::Object* p = &object(); p; p = p->parent())
            if (p == &o) return true;
        return false;
    };
    if (holdsTrigger(part)) return nullptr;
    engine::Object* top = &part;
    while (top->parent() && !holdsTrigger(*top->parent())) top = top->parent();
    return top;
}

void RespawnMenu::RespawnTracktor(engine::Object* _go) {
    engine::Object* old = _go ? tractorTree(*_go) : nullptr;
    if (!old || old->removalPending()) return;

    if (zomb) scene().remove(*zomb);
    zomb = _zombie ? &scene().copy(*_zombie) : nullptr;

    scene().remove(*old);
    if (!_tractor) {
        engine::logError(object().path(), ": RespawnMenu._tractor: no tractor template; the old one is gone");
        return;
    }
    const engine::Vec3 start = _point ? engine::Vec3(_point->position2(), 0) : engine::Vec3(0, 0, 0);
    // Copied straight at the start, upright: the rider's welds are made as it is created, before any
    // move could separate the bodies they join.
    engine::Object& tractor = scene().copy(*_tractor, start, 0);
    if (Camera2DFollow* follow = scene().find<Camera2DFollow>())
        if (auto* hull = tractor.getInChildren<engine::PolygonCollider2D>()) follow->target = &hull->object().transform();
    engine::logInfo("menu: tractor respawned at (", start.x, ", ", start.y, ")");
}

} // namespace game
