#pragma once
#include <vector>

#include "engine/runtime/Engine.h"

namespace engine {
class MeshFilter;
}

namespace game {

// Friction and bounciness handed to the ground's collider.
// Content: {"friction": f, "bounciness": b}, both optional.
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0;
    bool operator==(const PhysicsMaterial2D&) const = default;
    static void fields(engine::ValueFields<PhysicsMaterial2D>& f);
};

// The ground of a level: gives the second mesh of the terrain a traced collider and marks it as
// ground, by tag for figures and vehicles and by layer for the ground sensors.
class Terrain2D : public engine::Component {
  public:
    PhysicsMaterial2D _mat;
    // Active mesh filters of this object and below it, own first, then depth-first; element 1 is the
    // mesh that gets the collider. Filled once before the first frame.
    std::vector<engine::Ref<engine::MeshFilter>> _filter;

    static constexpr int kGroundLayer = 11;
    static constexpr const char* kGroundTag = "Concrete";

    static void fields(engine::FieldList<Terrain2D>& f);

    // Whether a contact or overlap partner is ground, by the layer every ground sensor tests.
    static bool isGround(const engine::Object& other) { return other.layer() == kGroundLayer; }

    void onStart() override;
};

} // namespace game


