#pragma once
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Collider2D;
class Object;
struct Contact2D;
} // namespace engine

namespace game {

// The solid colliders outside its own vehicle that a part touches now, whatever they are. A partner
// destroyed while touching never reports the end of the contact, so partners that are gone or
// switched off are dropped when asked.
class TouchSet {
  public:
    // `vehicle`: the tree whose own colliders do not count.
    void begin(const engine::Contact2D& contact, const engine::Object& vehicle);
    void end(const engine::Contact2D& contact);
    bool any();

  private:
    std::vector<engine::Ref<engine::Collider2D>> touching_;
};

} // namespace game
