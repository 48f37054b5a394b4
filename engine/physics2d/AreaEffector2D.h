#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class Collider2D;

// Pushes the bodies inside the trigger collider(s) on this object with a force every step while
// enabled: forceMagnitude (+/- forceVariation at random) along forceAngle (world degrees).
class AreaEffector2D : public Component {
  public:
    static void fields(FieldList<AreaEffector2D>& f);
    float forceMagnitude() const { return forceMagnitude_; }
    void setForceMagnitude(float m) { forceMagnitude_ = m; }
    float forceAngle() const { return forceAngle_; }
    void setForceAngle(float deg) { forceAngle_ = deg; }
    float forceVariation() const { return forceVariation_; }
    void setForceVariation(float v) { forceVariation_ = v; }

    void onEnable() override;

  private:
    friend class Physics2D;
    // The force for this step (variation drawn per step).
    Vec2 stepForce();

    float forceMagnitude_ = 0;
    float forceAngle_ = 0;
    float forceVariation_ = 0;
    uint32_t random_ = 0x9e3779b9u;
};

} // namespace engine
