/*
 * Switches off collisions between chosen colliders, pair by pair, when the object is created. Hero
 * takes the active colliders in its tree, while Ignore2D works from three lists and first logs
 * each entry that is not set. Both also expose IgnoreBody as a method, which applies the pairs
 * again.
 */
#include "game/ragdoll/Hero.h"

#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"

namespace game {

void Hero::onCreate() { IgnoreBody(); }

void Hero::IgnoreBody() {
    auto colliders = object().getAllInChildren<engine::Collider2D>();
    auto& physics = scene().system<engine::Physics2D>();
    // Each unordered pair is visited once, so three colliders give three calls.
    for (size_t i = 0; i < colliders.size(); ++i)
        for (size_t j = i + 1; j < colliders.size(); ++j) physics.ignoreCollision(*colliders[i], *colliders[j]);
}

void Ignore2D::fields(engine::FieldList<Ignore2D>& f) {
    f.ref("_box", &Ignore2D::_box).ref("_circle", &Ignore2D::_circle).ref("_poly", &Ignore2D::_poly);
    f.method("IgnoreBody", &Ignore2D::IgnoreBody);
}

void Ignore2D::onCreate() {
    auto report = [this](const char* field, const auto& list) {
        for (size_t i = 0; i < list.size(); ++i)
            if (!list[i])
                engine::logError(scene().name(), ": ", object().path(), ": Ignore2D.", field, "[", i,
                                 "]: not set; that entry pairs with nothing");
    };
    report("_box", _box);
    report("_circle", _circle);
    report("_poly", _poly);
    IgnoreBody();
}

void Ignore2D::ignore(engine::Collider2D* a, engine::Collider2D* b) {
    // A list entry whose collider is gone (or never set) pairs with nothing.
    if (a && b) scene().system<engine::Physics2D>().ignoreCollision(*a, *b);
}

void Ignore2D::IgnoreBody() {
    // Having no circles skips only this block; boxes and polygons are still paired below. With two
    // boxes and four circles, circle 0 is paired with 1, 2 and 3 and circle 1 with 2 and 3, while
    // 2 and 3 are not paired.
    if (!_circle.empty())
        for (size_t i = 0; i < _box.size(); ++i) {
            for (auto& circle : _circle) ignore(_box[i].get(), circle.get());
            // The circles are paired among themselves only inside the walk over the boxes.
            if (i < _circle.size())
                for (size_t k = i + 1; k < _circle.size(); ++k) ignore(_circle[i].get(), _circle[k].get());
        }
    if (!_poly.empty()) {
        for (auto& box : _box)
            for (auto& poly : _poly) ignore(box.get(), poly.get());
        for (auto& poly : _poly)
            for (auto& circle : _circle) ignore(poly.get(), circle.get());
    }
}

} // namespace game
