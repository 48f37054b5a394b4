/*
 * Registers the e-mail line with the host at each enabling and writes the answer into the label.
 * The callback name sent by onEnable must stay equal to the name that fields gives the method,
 * because the host answers by name.
 */
#include "game/host/EmailManager.h"

#include "engine/ui/Button.h"
#include "game/host/HostCalls.h"

namespace game {

void EmailManager::fields(engine::FieldList<EmailManager>& f) {
    f.ref("EmailNum", &EmailManager::EmailNum)
        .add("TestValue", &EmailManager::TestValue)
        .add("mailDomain", &EmailManager::mailDomain)
        .method("setEmail", &EmailManager::setEmail);
}

void EmailManager::onEnable() {
    SetEmail(object().name(), "setEmail", TestValue);
    // The line only shows an address; it must not take touches meant for nothing.
    if (auto* button = object().get<engine::Button>()) button->setEnabled(false);
}

void EmailManager::SetEmail(const std::string& objectName, const std::string& callback,
                            const std::string& testValue) {
    runtime().host().call("SetEmail", objectName, callback, testValue);
}

void EmailManager::setEmail(std::string value) {
    // False covers both the hidden and the empty case, so the label is written only with a usable
    // value.
    if (!takeNoticeAnswer(*this, "EmailManager.setEmail", value)) return;
    setWidgetText(EmailNum, "客服邮箱：" + value + "@" + mailDomain);
}

void EmailManager::Reset() {
    // A label that is already set is kept.
    if (!EmailNum) EmailNum = object().getInChildren<engine::Text>(true);
    engine::logInfo("邮箱检测器已就绪");
}

} // namespace game
