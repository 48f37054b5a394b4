#include "game/ui/StoredPurchase.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {

bool storedPurchase(const std::string& key, const engine::Component& reader) {
    engine::Prefs& prefs = reader.runtime().prefs();
    if (!prefs.hasKey(key)) return false;
    const int value = prefs.getInt(key);
    if (value == 1) return true;
    std::string held;
    if (value != 0)
        held = "the int " + std::to_string(value);
    else if (prefs.getFloat(key) != 0.0f)
        held = "the float " + std::to_string(prefs.getFloat(key));
    else if (!prefs.getString(key).empty())
        held = "the string \"" + prefs.getString(key) + "\"";
    else
        return false; // a plain 0 (or an empty value of another kind, which reads the same)
    engine::logWarn(reader.object().path(), " ", reader.typeName(), ": stored \"", key, "\" holds ", held,
                    ", not the int 0 or 1; read as not bought and stored as 0");
    prefs.setInt(key, 0);
    return false;
}

} // namespace game
