#pragma once
#include "engine/runtime/Engine.h"
#include "game/vehicles/TouchSet.h"

namespace engine {
class RigidBody2D;
}

namespace game {

// A breakable part of a vehicle. The first hard knock on any attached part against anything but the
// ground releases the riders and shakes every part of the vehicle loose; after a hard knock a part
// passes through whatever it hit.
class Chassis : public engine::Component {
  public:
    // True once loose; a template that sets it keeps the part on and never starts a break-up.
    bool _detach = false;
    engine::Ref<engine::RigidBody2D> _body;

    // Impact values up to this do nothing.
    static constexpr float kKnockThreshold = 1.0f;
    // World up, for one physics step, as the part comes loose.
    static constexpr engine::Vec2 kLoosenForce{0, 500};
    static constexpr float kSmokeSeconds = 5;

    static void fields(engine::FieldList<Chassis>& f);

    void onStart() override;
    void onContactBegin(const engine::Contact2D& contact) override;
    void onContactEnd(const engine::Contact2D& contact) override;

    // Makes this part come loose, once: its joint goes inert, it is kicked up and puffs smoke scaled
    // by `_force`.
    void DetachChassis(float _force);
    // Detaches every part under this part's parent, this one included.
    void DestroyVechicle(float _force);

    // Whether the part rests on anything solid outside its vehicle.
    bool touchingAnything() { return _touching.any(); }

  private:
    void releaseRiders();
    void puffSmoke(float scale);
    engine::Object& vehicle() const { return object().parent() ? *object().parent() : object(); }

    TouchSet _touching;
};

} // namespace game
