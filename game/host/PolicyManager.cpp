/*
 * Gives NoticeButton the host method names for the privacy-policy button.
 */
#include "game/host/PolicyManager.h"

namespace game {

namespace {
// Held by reference in the base class, so it must outlive the buttons.
const NoticeCalls kCalls{"SetPolicy", "setPolicy", "Policy", "PolicyManager.setPolicy", "隐私政策检测器已就绪"};
} // namespace

PolicyManager::PolicyManager() : NoticeButton(kCalls) {}

void PolicyManager::fields(engine::FieldList<PolicyManager>& f) {
    noticeFields(f);
    f.method("Policy", &PolicyManager::Policy).method("setPolicy", &PolicyManager::setPolicy);
}

} // namespace game
