/*
 * Reads and writes collision sides as a list of names, with kSides as the one table that both load
 * and save go through.
 */
#include "game/samples/PlatformerRecords.h"

namespace engine {

namespace {
struct SideName {
    CollisionFlags3D side;
    const char* name;
};
constexpr SideName kSides[] = {
    {CollisionBelow, "below"}, {CollisionSides, "sides"}, {CollisionAbove, "above"}};
} // namespace

void FieldTraits<game::CollisionSides>::load(const Json& j, game::CollisionSides& v, LoadContext& c) {
    if (!j.is_array())
        c.fail("expected a list of sides (\"below\", \"sides\", \"above\"), got " + jsonKind(j));
    // The list replaces earlier bits instead of adding to them; an empty list clears them and a
    // repeated name changes nothing.
    v.bits = CollisionNone;
    for (const Json& e : j) {
        bool known = false;
        for (const SideName& s : kSides)
            if (e.is_string() && e.get<std::string>() == s.name) {
                v.bits |= s.side;
                known = true;
            }
        if (!known) c.fail("expected \"below\", \"sides\" or \"above\", got " + e.dump());
    }
}

Json FieldTraits<game::CollisionSides>::save(const game::CollisionSides& v) {
    // Names come out in the order of kSides, whatever order was loaded.
    Json out = Json::array();
    for (const SideName& s : kSides)
        if (v.bits & s.side) out.push_back(s.name);
    return out;
}

} // namespace engine
