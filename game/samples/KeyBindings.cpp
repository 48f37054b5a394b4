/*
 * Replaces the scene's button bindings with the listed pairs while the component is enabled, and
 * restores the defaults when it is disabled.
 */
#include "game/samples/KeyBindings.h"

#include <algorithm>

namespace game {

void KeyBindings::fields(engine::FieldList<KeyBindings>& f) {
    f.add("keys", &KeyBindings::keys).check([](KeyBindings& k) -> std::optional<engine::ContentFix> {
        auto bad = [](const std::vector<std::string>& e) {
            return e.size() != 2 || e[0].empty() || e[1].empty();
        };
        auto first = std::find_if(k.keys.begin(), k.keys.end(), bad);
        if (first == k.keys.end()) return std::nullopt;
        // Taken before erase_if, which invalidates `first`. The report names the first bad entry
        // by its original position and counts all that were dropped.
        const long at = first - k.keys.begin();
        const auto dropped = std::erase_if(k.keys, bad);
        return engine::ContentFix{
            "KeyBindings.keys[" + std::to_string(at) + "]",
            "an entry is [\"Key\", \"Button\"]; " +
                (dropped == 1 ? std::string("this one is") : std::to_string(dropped) + " are") + " left out"};
    });
}

void KeyBindings::onEnable() {
    // A key listed twice keeps its last button, as later pairs overwrite earlier ones.
    std::map<std::string, std::string> map;
    for (const auto& pair : keys)
        if (pair.size() == 2) map[pair[0]] = pair[1];
    scene().input().setBindings(std::move(map));
}

void KeyBindings::onDisable() { scene().input().restoreDefaultBindings(); }

} // namespace game
