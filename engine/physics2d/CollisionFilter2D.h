#pragma once
#include <array>
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Ref.h"

namespace engine {

// The one contact filter of a world: the 32x32 layer matrix, groups that never collide within
// themselves, pairwise ignoring, and which side of static terrain a body meets. Box2D's own filter
// bits are unused, so a fixture's categoryBits hold its layer number (low byte) and role bits, and
// groupIndex/maskBits a 32-bit collision group (0 = none). Pairwise ignoring is rare (a few colliders
// of a hero or a vehicle): its set is consulted only when both colliders are on it, which a flat count
// per collider slot answers without hashing.
//
// Terrain roles: a static outline is a chain loop (smooth, but thin and one-sided) that every body
// meets, backed by solid convex pieces set back a little under it. Bodies marked continuous, which
// are swept each step, meet only the chain; all others, stepped without time of impact, meet the
// pieces too, which push back whatever sinks in past the skin.
class CollisionFilter2D : public b2ContactFilter {
  public:
    static constexpr int kLayers = 32;
    CollisionFilter2D();

    bool layersCollide(int a, int b) const;
    void setLayerCollision(int a, int b, bool collide);
    void ignore(Handle a, Handle b, bool on);
    bool ignoring(Handle a, Handle b) const;

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    static constexpr uint16_t kSolidBacking = 1u << 9;
    static constexpr uint16_t kContinuous = 1u << 10;
    static b2Filter filterFor(int layer, uint32_t group, uint16_t roles);
    static int layerOf(const b2Filter& f) { return f.categoryBits & 0xff; }
    static uint32_t groupOf(const b2Filter& f) { return uint32_t(uint16_t(f.groupIndex)) << 16 | f.maskBits; }
    uint32_t newGroup() { return ++lastGroup_; }

  private:
    using Pair = std::pair<uint64_t, uint64_t>;
    struct PairHash {
        size_t operator()(const Pair& p) const { return p.first * 0x9e3779b97f4a7c15ull ^ p.second; }
    };
    static Pair pairOf(Handle a, Handle b);
    // Whether the collider's slot is in any ignored pair (a slot reused by a later collider may still
    // read true; the set then answers).
    bool listed(Handle h) const { return h.index < listed_.size() && listed_[h.index] > 0; }
    void count(Handle h, int delta);
    std::array<uint32_t, kLayers> matrix_;
    std::unordered_set<Pair, PairHash> ignored_;
    std::vector<uint32_t> listed_; // by handle index: ignored pairs naming that slot
    uint32_t lastGroup_ = 0;
};

} // namespace engine
