#pragma once
#include "engine/runtime/Engine.h"

namespace engine {
class FixedJoint2D;
}

namespace game::Items {

// A mounted object (a sign, a lamp) on a fixed joint of its own. Anything but the vehicle that hits
// it fast enough takes the joint away for good; the vehicle only pushes against it.
class Up : public engine::Component {
  public:
    engine::Ref<engine::FixedJoint2D> _joint;

    // Relative speed of a contact that knocks it loose (strictly above; plain speed, not squared).
    static constexpr float kBreakSpeed = 6;

    static void fields(engine::FieldList<Up>& f);

    void onStart() override;
    void onContactBegin(const engine::Contact2D& contact) override;
};

} // namespace game::Items
