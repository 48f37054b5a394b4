#pragma once
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/physics2d/Collider2D.h"

namespace game {

// Every collider of its object's tree (active ones) passes through every other, from creation on.
class Hero : public engine::Component {
  public:
    static void fields(engine::FieldList<Hero>& f) { f.method("IgnoreBody", &Hero::IgnoreBody); }

    void onCreate() override;
    void IgnoreBody();
};

// Colliders listed by kind pass through those of the other kinds: boxes through circles and
// polygons, polygons through circles. Within a list only circles are paired, and only those whose
// index is below the number of boxes, each with the circles after it.
class Ignore2D : public engine::Component {
  public:
    std::vector<engine::Ref<engine::BoxCollider2D>> _box;
    std::vector<engine::Ref<engine::CircleCollider2D>> _circle;
    std::vector<engine::Ref<engine::PolygonCollider2D>> _poly;

    static void fields(engine::FieldList<Ignore2D>& f);

    void onCreate() override;
    void IgnoreBody();

  private:
    void ignore(engine::Collider2D* a, engine::Collider2D* b);
};

} // namespace game
