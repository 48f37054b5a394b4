#pragma once
#include "engine/runtime/Engine.h"

namespace game {

// The menu's respawn, on a trigger area near the end of the tractor's road: a vehicle entering it
// asks the screen transition for the black fade, whose fully black moment calls RespawnTracktor.
class RespawnMenu : public engine::Component {
  public:
    engine::Ref<engine::Object> zomb;
    engine::Ref<engine::Transform> _point;
    engine::Ref<engine::Object> _zombie;
    engine::Ref<engine::Object> _tractor;

    static constexpr const char* kVehicleTag = "Vechicle";

    static void fields(engine::FieldList<RespawnMenu>& f);

    void onTriggerBegin(const engine::Contact2D& contact) override;

    // Replaces the figure and the tractor that `_go` is part of with fresh copies, the tractor at the
    // start point, and points the camera at the new one. Several requests can be under way for one
    // tractor (the trigger sees each of its parts, the resting timer may fire too): only the first
    // finds `_go` alive; the others do nothing.
    void RespawnTracktor(engine::Object* _go);

  private:
    engine::Object* tractorTree(engine::Object& part) const;
};

} // namespace game
