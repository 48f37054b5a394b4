#include "game/hazards/Jernova.h"

#include "engine/physics2d/Physics2D.h"
#include "game/core/EffectManager.h"
#include "game/core/GameController.h"
#include "game/ragdoll/Body.h"
#include "game/ragdoll/TimedEffect.h"

namespace game {

void Jernova::fields(engine::FieldList<Jernova>& f) {
    f.ref("_exit", &Jernova::_exit).ref("_eManager", &Jernova::_eManager);
}

void Jernova::onStart() {
    _eManager = scene().find<EffectManager>();
    if (!_exit)
        engine::logError(scene().name(), ": ", object().path(),
                         ": Jernova._exit: set the point where torn parts come out; the grinder stays idle");
}

void Jernova::onTriggerBegin(const engine::Contact2D& contact) {
    // Without an exit there is nowhere to put a part: leave figures whole rather than lose pieces.
    if (!_exit || !contact.otherCollider) return;
    engine::Object& part = contact.otherCollider->object();
    if (!part.compareTag("Enemy") || !part.get<Body>()) return;
    if (auto* hinge = part.get<engine::HingeJoint2D>()) hinge->setEnabled(false);
    startRoutine(SpawnFlesh(&part));
}

engine::Routine Jernova::SpawnFlesh(engine::Ref<engine::Object> g) {
    // Out of the physics report first: the part moves in a later frame.
    co_await engine::nextFrame();
    if (!g || !_exit) co_return;
    g->setActive(true);
    g->setParent(nullptr);
    // Collected first: re-parenting changes the tree being walked.
    std::vector<engine::Ref<engine::HingeJoint2D>> hinges;
    for (engine::HingeJoint2D* hinge : g->getAllInChildren<engine::HingeJoint2D>()) hinges.emplace_back(hinge);
    for (auto& hinge : hinges) {
        if (!hinge) continue;
        hinge->setEnabled(false);
        hinge->object().setParent(nullptr);
    }
    g->transform().setPosition2(_exit->transform().position2());
    bleedAtExit();
}

void Jernova::bleedAtExit() {
    // The player's blood setting holds here as for every other splash.
    const GameController* controller = scene().find<GameController>();
    if (controller && !controller->onBlood) return;
    if (!_eManager || !_eManager->_blood) {
        if (!_reportedNoBlood)
            engine::logError(scene().name(), ": ", object().path(),
                             ": Jernova needs EffectManager._blood; set that template on the scene's EffectManager");
        _reportedNoBlood = true;
        return;
    }
    spawnTimedEffect(scene(), *_eManager->_blood, _exit->transform().position2(), kBloodSeconds);
}

} // namespace game
