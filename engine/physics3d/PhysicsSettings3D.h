#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace engine {

// The scene's 3D world settings, applied when the component is switched on.
class PhysicsSettings3D : public Component {
  public:
    static void fields(FieldList<PhysicsSettings3D>& f);
    Vec3 gravity{0, -9.81f, 0};
    void onEnable() override;
};

} // namespace engine
