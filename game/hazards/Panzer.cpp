/*
 * Reads the "Boom" button each frame and fires when the reload timer is full, then shows the timer
 * as the fill of the fire button's image. Start-up finds the sound source and that image, and a
 * missing image costs only the display, not the shot. Firing looks up the scene's EffectManager
 * each time for the flash and shell templates.
 */
#include "game/hazards/Panzer.h"

#include <algorithm>

#include "engine/audio/SoundSource.h"
#include "engine/ui/Image.h"
#include "game/core/EffectManager.h"
#include "game/core/IGameManager.h"
#include "game/ragdoll/TimedEffect.h"

namespace game {

void Panzer::fields(engine::FieldList<Panzer>& f) {
    f.ref("_img_fire", &Panzer::_img_fire).add("timer", &Panzer::timer).ref("_audio", &Panzer::_audio);
    f.method("Fire", &Panzer::Fire);
}

void Panzer::onStart() {
    _audio = get<engine::SoundSource>();
    _img_fire = nullptr;
    const IGameManager* manager = scene().find<IGameManager>();
    if (!manager)
        engine::logError(object().path(), ": Panzer._img_fire: the scene has no IGameManager, so no fire ",
                         "button shows the reload");
    else if (!manager->_btnFire)
        engine::logError(manager->object().path(), ": IGameManager._btnFire: not set, so the tank at ",
                         object().path(), " has no fire button to show its reload");
    else if (!(_img_fire = manager->_btnFire->getInChildren<engine::Image>(true)))
        engine::logError(manager->_btnFire->path(), ": IGameManager._btnFire: no Image on the fire button or ",
                         "below it, so the tank at ", object().path(), " cannot show its reload");
    // Loaded from the start, whatever value the content gave the field.
    timer = kReload;
}

void Panzer::onFrame() {
    const float dt = time().deltaTime;
    // The timer is checked and reset here, not in Fire, so a direct call to Fire neither waits for
    // the reload nor restarts it.
    if (timer >= kReload && runtime().input().pressed("Boom")) {
        Fire();
        timer = 0;
        timer += dt;
    } else if (timer <= kReload) {
        // Runs once more at exactly 1, then stops: 0.99 with a 0.02 s frame ends at 1.01 and stays
        // there.
        timer += dt;
    }
    // Clamped because the timer rests slightly above 1; seconds serve directly as the fraction
    // since kReload is 1.
    if (_img_fire) _img_fire->fillAmount = std::clamp(timer, 0.0f, 1.0f);
}

void Panzer::Fire() {
    if (_audio) _audio->playOneShot(_audio->clip);
    const EffectManager* effects = scene().find<EffectManager>();
    const engine::Vec2 muzzle = transform().position2();
    if (effects && effects->_hitFire) spawnTimedEffect(scene(), *effects->_hitFire, muzzle, kFlashSeconds);
    if (effects && effects->_bullet) {
        // The shell takes x, y and rotation from the muzzle but keeps the template's own z.
        const float depth = effects->_bullet->transform().localPosition().z;
        scene().copy(*effects->_bullet, engine::Vec3(muzzle, depth), transform().rotationZ());
        return;
    }
    // Once per gun: a player pressing away would otherwise fill the log.
    if (_reportedNoShell) return;
    _reportedNoShell = true;
    if (effects)
        engine::logError(effects->object().path(), ": EffectManager._bullet: not set, so the tank at ",
                         object().path(), " fires no shells");
    else
        engine::logError(object().path(), ": Panzer: the scene has no EffectManager with a _bullet template, ",
                         "so the tank fires no shells");
}

} // namespace game
