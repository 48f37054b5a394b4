#include "game/host/PolicyManager.h"

#include "engine/ui/Button.h"
#include "game/host/HostCalls.h"

namespace game {

void PolicyManager::fields(engine::FieldList<PolicyManager>& f) {
    f.add("TestValue", &PolicyManager::TestValue)
        .add("FirstEnable", &PolicyManager::FirstEnable)
        .method("Policy", &PolicyManager::Policy)
        .method("setPolicy", &PolicyManager::setPolicy);
}

void PolicyManager::onEnable() {
    SetPolicy(object().name(), "setPolicy", TestValue);
    if (FirstEnable) return;
    auto* button = object().get<engine::Button>();
    if (!button) return;
    FirstEnable = true;
    button->addListener([self = engine::Ref<PolicyManager>(this)] {
        if (self) self->Policy();
    });
}

void PolicyManager::SetPolicy(const std::string& objectName, const std::string& callback,
                              const std::string& testValue) {
    runtime().host().call("SetPolicy", objectName, callback, testValue);
}

void PolicyManager::Policy() { runtime().host().call("Policy"); }

// Only "-1" changes anything: the button needs no value to work.
void PolicyManager::setPolicy(std::string value) {
    takeNoticeAnswer(*this, "PolicyManager.setPolicy", value);
}

void PolicyManager::Reset() { engine::logInfo("隐私政策检测器已就绪"); }

} // namespace game
