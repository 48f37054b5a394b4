/*
 * Finds the nearest solid fixture along a ray by letting the broad phase offer each proxy whose
 * box the ray may cross. The callback tests the real shape, keeps the hit and shortens the ray to
 * it, and the last hit kept becomes the result in world units.
 */
#include "engine/physics2d/Physics2D.h"

#include <box2d/box2d.h>

#include "engine/physics2d/Box2DConvert.h"
#include "engine/physics2d/RoundedShape2D.h"

namespace engine {

// Through the broad phase rather than b2World::RayCast: the world's ray cast asks each fixture's
// shape, and a rounded polygon's answers from its core, missing the rounding.
std::optional<RaycastHit2D> Physics2D::raycast(Vec2 origin, Vec2 direction, float maxDistance) const {
    if (glm::length(direction) < 1e-7f || maxDistance <= 0) return std::nullopt;
    const b2BroadPhase& broadPhase = world_->GetContactManager().m_broadPhase;
    struct Nearest {
        const b2BroadPhase& broadPhase;
        b2Fixture* fixture = nullptr;
        b2RayCastOutput hit{};
        float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
            auto* proxy = static_cast<b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
            b2Fixture* f = proxy->fixture;
            // Handing back the current fraction leaves the ray as long as it was, so triggers are
            // passed through.
            if (f->IsSensor()) return input.maxFraction;
            b2RayCastOutput out;
            if (!rayCastShape(*f->GetShape(), proxy->childIndex, f->GetBody()->GetTransform(), input, out))
                return input.maxFraction;
            fixture = f;
            hit = out;
            // The walk goes on with the ray cut here, so boxes wholly beyond this hit are skipped.
            return out.fraction;
        }
    } nearest{broadPhase};
    b2RayCastInput input;
    input.p1 = toB2(origin);
    input.p2 = toB2(origin + glm::normalize(direction) * maxDistance);
    input.maxFraction = 1;
    broadPhase.RayCast(&nearest, input);
    if (!nearest.fixture) return std::nullopt;
    RaycastHit2D result;
    result.collider = refFromUserData<Collider2D>(nearest.fixture->GetUserData().pointer);
    // The ray runs from 0 to maxDistance, so a fraction of 0.25 on a ray of 8 is a distance of 2.
    result.distance = nearest.hit.fraction * maxDistance;
    result.point = origin + glm::normalize(direction) * result.distance;
    result.normal = fromB2(nearest.hit.normal);
    return result;
}

} // namespace engine
