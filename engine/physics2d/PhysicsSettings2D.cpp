/*
 * Reads the 2D world's settings from JSON and falls back field by field. load() hands the file's
 * text to parse(), which starts from the struct's defaults and overwrites a setting only once its
 * value has passed the checks, logging what it refuses. Text that fails to parse, or is not an
 * object, gives the defaults whole. Layer names are read before the noCollision pairs, because a
 * pair may refer to its layers by name.
 */
#include "engine/physics2d/PhysicsSettings2D.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/io/SceneFile.h"
#include "engine/physics2d/CollisionFilter2D.h"

namespace engine {

namespace {

// Accepts a layer number or a name from s.layerNames and gives -1 for anything else. The range is
// tested on the 64-bit value, before the cast to int could cut a large number down to a valid one.
int layerByName(const PhysicsSettings2D& s, const Json& j) {
    if (j.is_number_integer()) {
        int64_t i = j.get<int64_t>();
        return i >= 0 && i < CollisionFilter2D::kLayers ? int(i) : -1;
    }
    if (!j.is_string()) return -1;
    // Unnamed layers hold "", so empty entries are skipped; otherwise "" would match the first
    // unnamed layer. When a name occurs twice, the lowest index wins.
    for (size_t i = 0; i < s.layerNames.size(); ++i)
        if (!s.layerNames[i].empty() && s.layerNames[i] == j.get<std::string>()) return int(i);
    return -1;
}

} // namespace

PhysicsSettings2D PhysicsSettings2D::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

PhysicsSettings2D PhysicsSettings2D::parse(const std::string& text, const std::string& fileName) {
    PhysicsSettings2D s;
    Json j;
    try {
        j = SceneFile::parse(text, fileName);
    } catch (const LoadError& e) {
        logError(e.what(), "; using the default physics settings");
        return s;
    }
    if (!j.is_object()) {
        logError(fileName, ": expected an object with \"layers\" and \"noCollision\"");
        return s;
    }
    auto bad = [&](const std::string& field, const std::string& what) {
        logError(fileName, ": ", field, ": ", what, "; the default is kept");
    };
    if (j.contains("gravity")) {
        const Json& g = j["gravity"];
        // Compared as double, before the value is narrowed to float.
        auto small = [](const Json& n) { return n.is_number() && std::fabs(n.get<double>()) <= 1e6; };
        if (g.is_array() && g.size() == 2 && small(g[0]) && small(g[1]))
            s.gravity = Vec2(g[0].get<float>(), g[1].get<float>());
        else
            bad("gravity", "expected [x, y] with numbers within 1e6");
    }
    for (auto [name, target] : {std::pair{"velocityIterations", &s.velocityIterations},
                                std::pair{"positionIterations", &s.positionIterations}}) {
        if (!j.contains(name)) continue;
        if (j[name].is_number_integer() && j[name].get<int64_t>() > 0 && j[name].get<int64_t>() <= 1000)
            *target = int(j[name].get<int64_t>());
        else
            bad(name, "expected an integer from 1 to 1000");
    }
    // From here on there is one entry per layer, so a short list leaves the rest unnamed; the
    // early returns above leave layerNames empty.
    s.layerNames.assign(CollisionFilter2D::kLayers, "");
    if (j.contains("layers")) {
        const Json& l = j["layers"];
        if (!l.is_array() || l.size() > size_t(CollisionFilter2D::kLayers)) {
            bad("layers", "expected a list of at most 32 names");
        } else {
            for (size_t i = 0; i < l.size(); ++i) {
                if (l[i].is_string())
                    s.layerNames[i] = l[i].get<std::string>();
                else
                    bad("layers[" + std::to_string(i) + "]", "expected a name");
            }
        }
    }
    if (j.contains("noCollision")) {
        const Json& pairs = j["noCollision"];
        if (!pairs.is_array()) {
            bad("noCollision", "expected a list of [layer, layer] pairs");
        } else {
            for (size_t i = 0; i < pairs.size(); ++i) {
                const Json& p = pairs[i];
                // A malformed pair becomes -1 on both sides and so takes the same error path as an
                // unknown layer; the remaining pairs are still read.
                int a = p.is_array() && p.size() == 2 ? layerByName(s, p[0]) : -1;
                int b = p.is_array() && p.size() == 2 ? layerByName(s, p[1]) : -1;
                if (a < 0 || b < 0)
                    bad("noCollision[" + std::to_string(i) + "]",
                        "expected [layer, layer] with layer names from \"layers\" or numbers 0..31");
                else
                    s.noCollision.emplace_back(a, b);
            }
        }
    }
    for (auto& [key, value] : j.items())
        if (key != "gravity" && key != "velocityIterations" && key != "positionIterations" &&
            key != "layers" && key != "noCollision")
            logError(fileName, ": ", key, ": unknown setting");
    return s;
}

} // namespace engine
