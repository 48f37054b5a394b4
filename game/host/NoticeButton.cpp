/*
 * Carries the shared behaviour of the notice buttons: enabling registers with the host, a click
 * asks for the page, and an answer can hide the button.
 */
#include "game/host/NoticeButton.h"

#include "engine/ui/Button.h"
#include "game/host/HostCalls.h"

namespace game {

void NoticeButton::onEnable() {
    registerWithHost(object().name(), calls_.answer, TestValue);
    if (FirstEnable) return;
    auto* button = object().get<engine::Button>();
    // FirstEnable stays false here, so the next enabling looks for a button again.
    if (!button) return;
    FirstEnable = true;
    // The listener holds a Ref and tests it, so a click after the component is gone does nothing.
    button->addListener([self = engine::Ref<NoticeButton>(this)] {
        if (self) self->askForPage();
    });
}

void NoticeButton::registerWithHost(const std::string& objectName, const std::string& callback,
                                    const std::string& testValue) {
    runtime().host().call(calls_.registration, objectName, callback, testValue);
}

void NoticeButton::askForPage() { runtime().host().call(calls_.click); }

void NoticeButton::takeAnswer(const std::string& value) { takeNoticeAnswer(*this, calls_.field, value); }

void NoticeButton::logReady() { engine::logInfo(calls_.readyLine); }

} // namespace game
