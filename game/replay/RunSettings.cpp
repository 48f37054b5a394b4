/*
 * Copies the preferences that shape a run into a recording and back. Both directions work through
 * StoredValue entries, whose kind says which typed getter or setter applies.
 */
#include "game/replay/RunSettings.h"

#include <cstdio>
#include <cstdlib>

#include "engine/prefs/Prefs.h"

namespace game {

const std::vector<std::string>& runSettingKeys() {
    static const std::vector<std::string> keys = {"curLevel", "curPlayer", "curPose",  "openStick", "helper",
                                                  "sliderSlowMo", "sliderCam", "Blood", "sound"};
    return keys;
}

std::vector<StoredValue> readRunSettings(const engine::Prefs& prefs) {
    std::vector<StoredValue> out;
    for (const std::string& key : runSettingKeys()) {
        // A key that is not stored keeps an empty kind, and applyRunSettings() turns that into a
        // delete.
        StoredValue v{key, "", ""};
        if (prefs.hasKind(key, "int")) {
            v.kind = "int";
            v.value = std::to_string(prefs.getInt(key));
        } else if (prefs.hasKind(key, "float")) {
            char s[32];
            // Nine significant digits bring back exactly the same float: 0.1f is written as
            // 0.100000001.
            std::snprintf(s, sizeof s, "%.9g", double(prefs.getFloat(key)));
            v.kind = "float";
            v.value = s;
        } else if (prefs.hasKind(key, "string")) {
            v.kind = "string";
            v.value = prefs.getString(key);
        }
        out.push_back(v);
    }
    return out;
}

// Keys outside the list are left alone. The kind must be restored with the value, because reading
// asks for it by kind.
void applyRunSettings(engine::Prefs& prefs, const std::vector<StoredValue>& values) {
    for (const StoredValue& v : values) {
        if (v.kind == "int")
            prefs.setInt(v.key, int(std::strtol(v.value.c_str(), nullptr, 10)));
        else if (v.kind == "float")
            prefs.setFloat(v.key, std::strtof(v.value.c_str(), nullptr));
        else if (v.kind == "string")
            prefs.setString(v.key, v.value);
        else
            prefs.deleteKey(v.key);
    }
}

} // namespace game
