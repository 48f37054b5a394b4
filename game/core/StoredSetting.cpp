/*
 * Reads settings from the prefs and replaces damaged ones. Both readers deal with a missing key
 * first, then check the stored kind, then the value; when either check fails, they log through
 * warnReplaced and fall through to one shared write of the fallback.
 */
#include "game/core/StoredSetting.h"

#include <sstream>

#include "engine/runtime/Engine.h"

namespace game {

namespace {

// Serves only the wording of the warning; "?" is the answer when none of the three kinds matches.
std::string storedKind(const engine::Prefs& prefs, const std::string& key) {
    for (const char* kind : {"int", "float", "string"})
        if (prefs.hasKind(key, kind)) return kind;
    return "?";
}

// V is float for one reader and int for the other; the stream turns either into text for the log.
template <class V>
void warnReplaced(const engine::Component& reader, const std::string& key, const std::string& found,
                  const std::string& expected, V fallback) {
    std::ostringstream what;
    what << fallback;
    engine::logWarn(reader.object().path(), ": ", reader.typeName(), ": stored \"", key, "\" ", found,
                    ", expected ", expected, "; using and storing ", what.str());
}

} // namespace

float readStoredFloat(const engine::Component& reader, const std::string& key, float fallback,
                      const std::function<bool(float)>& valid, const std::string& expected) {
    engine::Prefs& prefs = reader.runtime().prefs();
    if (!prefs.hasKey(key)) {
        prefs.setFloat(key, fallback);
        return fallback;
    }
    // The kind comes before the value, so getFloat runs only on a key that is reported as a float.
    if (!prefs.hasKind(key, "float")) {
        warnReplaced(reader, key, "holds a " + storedKind(prefs, key), "a float: " + expected, fallback);
    } else {
        const float v = prefs.getFloat(key);
        if (valid(v)) return v;
        std::ostringstream found;
        found << "is " << v;
        warnReplaced(reader, key, found.str(), expected, fallback);
    }
    // Reached after either warning; a valid value has already returned above.
    prefs.setFloat(key, fallback);
    return fallback;
}

std::optional<int> readStoredFlag(const engine::Component& reader, const std::string& key, int fallback) {
    engine::Prefs& prefs = reader.runtime().prefs();
    // Unlike readStoredFloat, this writes nothing for a missing key, so the key stays absent.
    if (!prefs.hasKey(key)) return std::nullopt;
    if (!prefs.hasKind(key, "int")) {
        warnReplaced(reader, key, "holds a " + storedKind(prefs, key), "an int, 0 or 1", fallback);
    } else {
        const int v = prefs.getInt(key);
        // Only exact 0 and 1 pass: a stored 2 is not read as on but replaced by the fallback.
        if (v == 0 || v == 1) return v;
        warnReplaced(reader, key, "is " + std::to_string(v), "0 or 1", fallback);
    }
    prefs.setInt(key, fallback);
    return fallback;
}

} // namespace game
