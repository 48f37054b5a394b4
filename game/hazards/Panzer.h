#pragma once
#include "engine/runtime/Engine.h"

namespace engine {
class Image;
class SoundSource;
} // namespace engine

namespace game {

// The gun of a tank, on the turret's muzzle: each press of "Boom" fires one shell, at most one a
// second, and the fire button's image fills up again over that second.
class Panzer : public engine::Component {
  public:
    engine::Ref<engine::Image> _img_fire;
    // Game seconds since the last shot; ready at 1, and it stops growing just past 1.
    float timer = 1;
    engine::Ref<engine::SoundSource> _audio;

    static constexpr float kReload = 1;
    static constexpr float kFlashSeconds = 1.5f;

    static void fields(engine::FieldList<Panzer>& f);

    void onStart() override;
    void onFrame() override;

    // Plays the shot, flashes the muzzle and sends a shell along the turret's facing.
    void Fire();

  private:
    bool _reportedNoShell = false;
};

} // namespace game
