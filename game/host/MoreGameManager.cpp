#include "game/host/MoreGameManager.h"

#include "engine/ui/Button.h"
#include "game/host/HostCalls.h"

namespace game {

void MoreGameManager::fields(engine::FieldList<MoreGameManager>& f) {
    f.add("TestValue", &MoreGameManager::TestValue)
        .add("FirstEnable", &MoreGameManager::FirstEnable)
        .method("MoreGame", &MoreGameManager::MoreGame)
        .method("setMoreGame", &MoreGameManager::setMoreGame);
}

void MoreGameManager::onEnable() {
    SetMoreGame(object().name(), "setMoreGame", TestValue);
    if (FirstEnable) return;
    auto* button = object().get<engine::Button>();
    if (!button) return;
    FirstEnable = true;
    button->addListener([self = engine::Ref<MoreGameManager>(this)] {
        if (self) self->MoreGame();
    });
}

void MoreGameManager::SetMoreGame(const std::string& objectName, const std::string& callback,
                                  const std::string& testValue) {
    runtime().host().call("SetMoreGame", objectName, callback, testValue);
}

void MoreGameManager::MoreGame() { runtime().host().call("MoreGame"); }

// Only "-1" changes anything: the button needs no value to work.
void MoreGameManager::setMoreGame(std::string value) {
    takeNoticeAnswer(*this, "MoreGameManager.setMoreGame", value);
}

void MoreGameManager::Reset() { engine::logInfo("更多精彩检测器已就绪"); }

} // namespace game
