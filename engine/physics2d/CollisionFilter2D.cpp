/*
 * Decides whether two fixtures may touch, testing the layer matrix, then terrain roles, then
 * groups, and the ignored pairs last. filterFor packs the first three into a b2Filter that
 * ShouldCollide reads back, while the colliders' handles come from the fixtures' user data. Every
 * layer pair collides until setLayerCollision clears it.
 */
#include "engine/physics2d/CollisionFilter2D.h"

#include "engine/physics2d/Box2DConvert.h"

namespace engine {

CollisionFilter2D::CollisionFilter2D() { matrix_.fill(0xffffffffu); }

bool CollisionFilter2D::layersCollide(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) return true;
    return (matrix_[size_t(a)] >> b) & 1u;
}

void CollisionFilter2D::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) return;
    auto set = [collide](uint32_t& row, int bit) {
        if (collide)
            row |= 1u << bit;
        else
            row &= ~(1u << bit);
    };
    set(matrix_[size_t(a)], b);
    set(matrix_[size_t(b)], a);
}

CollisionFilter2D::Pair CollisionFilter2D::pairOf(Handle a, Handle b) {
    uint64_t x = packHandle(a), y = packHandle(b);
    // The smaller value goes first, so (a, b) and (b, a) share one entry.
    return x < y ? Pair{x, y} : Pair{y, x};
}

void CollisionFilter2D::count(Handle h, int delta) {
    if (h.index >= listed_.size()) listed_.resize(size_t(h.index) + 1, 0);
    listed_[h.index] = uint32_t(int64_t(listed_[h.index]) + delta);
}

void CollisionFilter2D::ignore(Handle a, Handle b, bool on) {
    // Only a real insert or erase moves the counts; otherwise ignoring a pair twice and restoring
    // it once would leave listed_ too high.
    bool changed = on ? ignored_.insert(pairOf(a, b)).second : ignored_.erase(pairOf(a, b)) > 0;
    if (!changed) return;
    count(a, on ? 1 : -1);
    count(b, on ? 1 : -1);
}

bool CollisionFilter2D::ignoring(Handle a, Handle b) const {
    return listed(a) && listed(b) && ignored_.count(pairOf(a, b)) > 0;
}

b2Filter CollisionFilter2D::filterFor(int layer, uint32_t group, uint16_t roles) {
    b2Filter f;
    f.categoryBits = uint16_t(layer | roles);
    // Group 0x00010002 is stored as groupIndex 1 and maskBits 2.
    f.groupIndex = int16_t(uint16_t(group >> 16));
    f.maskBits = uint16_t(group & 0xffffu);
    return f;
}

bool CollisionFilter2D::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const b2Filter &fa = a->GetFilterData(), &fb = b->GetFilterData();
    if (!layersCollide(layerOf(fa), layerOf(fb))) return false;
    uint16_t roles = fa.categoryBits | fb.categoryBits;
    if ((roles & kSolidBacking) && (roles & kContinuous)) return false;
    uint32_t group = groupOf(fa);
    if (group != 0 && group == groupOf(fb)) return false;
    return !ignoring(unpackHandle(a->GetUserData().pointer), unpackHandle(b->GetUserData().pointer));
}

} // namespace engine
