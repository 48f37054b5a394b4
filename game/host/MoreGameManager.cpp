/*
 * Gives NoticeButton the host method names for the more-games button; the base class does the
 * work.
 */
#include "game/host/MoreGameManager.h"

namespace game {

namespace {
// The base class keeps a reference to this, so it must outlive the buttons.
const NoticeCalls kCalls{"SetMoreGame", "setMoreGame", "MoreGame", "MoreGameManager.setMoreGame",
                         "更多精彩检测器已就绪"};
} // namespace

MoreGameManager::MoreGameManager() : NoticeButton(kCalls) {}

void MoreGameManager::fields(engine::FieldList<MoreGameManager>& f) {
    noticeFields(f);
    f.method("MoreGame", &MoreGameManager::MoreGame).method("setMoreGame", &MoreGameManager::setMoreGame);
}

} // namespace game
