/*
 * Checks an int index against the size of a list and gives back the index, 0 or nothing. The prefs
 * are not touched here, so storing a corrected index is up to the caller.
 */
#include "game/core/StoredIndex.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace game {

std::optional<size_t> checkedIndex(int index, size_t count, const std::string& key, const std::string& list,
                                   const engine::Component& reader) {
    // With 3 entries, 2 passes, while 3 and -1 go on to the fallback.
    if (index >= 0 && size_t(index) < count) return size_t(index);
    const std::string where = reader.object().path() + " " + reader.typeName();
    if (count == 0) {
        engine::logWarn(where, ": \"", key, "\" ", index, " asked for, but ", list,
                        " is empty; nothing is made (add entries to ", list, ")");
        return std::nullopt;
    }
    engine::logWarn(where, ": \"", key, "\" ", index, " is outside ", list, " (", count,
                    " entries); using 0");
    return 0;
}

} // namespace game
