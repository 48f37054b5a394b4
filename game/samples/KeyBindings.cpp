#include "game/samples/KeyBindings.h"

namespace game {

void KeyBindings::fields(engine::FieldList<KeyBindings>& f) {
    f.add("keys", &KeyBindings::keys).check([](KeyBindings& k) -> std::optional<engine::ContentFix> {
        for (size_t i = 0; i < k.keys.size(); ++i)
            if (k.keys[i].size() != 2 || k.keys[i][0].empty() || k.keys[i][1].empty()) {
                k.keys.erase(k.keys.begin() + long(i));
                return engine::ContentFix{"KeyBindings.keys[" + std::to_string(i) + "]",
                                          "an entry is [\"Key\", \"Button\"]; this one is left out"};
            }
        return std::nullopt;
    });
}

void KeyBindings::onEnable() {
    std::map<std::string, std::string> map;
    for (const auto& pair : keys)
        if (pair.size() == 2) map[pair[0]] = pair[1];
    scene().input().setBindings(std::move(map));
}

void KeyBindings::onDisable() { scene().input().restoreDefaultBindings(); }

} // namespace game
