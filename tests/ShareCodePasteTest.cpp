// The menu's "Paste code": a good code starts its set-up in the match, a bad one stays on the menu and
// says so.
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/core/IGameManager.h"
#include "game/core/PlayerPose.h"
#include "game/replay/ShareCode.h"
#include "game/replay/ShareCodePaste.h"

namespace {

// Both refusals come first, so the same menu and paste object must still accept a good code
// afterwards.
TEST(ShareCodePaste, AGoodCodeStartsItsSetUpAndABadOneStaysOnTheMenu) {
    game::registerGameTypes();
    engine::Runtime rt;
    ASSERT_TRUE(rt.loadSceneNow(1));
    rt.frame(1.0f / 60);
    auto* paste = rt.scene().find<game::ShareCodePaste>();
    ASSERT_NE(paste, nullptr) << "the menu has the paste button";

    game::RunSetup bad;
    // Level 200 can be encoded, so this code is well formed and is refused for its level, while
    // "not a code" fails as text.
    bad.level = 200;
    EXPECT_FALSE(paste->start(game::ShareCode::encode(bad)));
    EXPECT_FALSE(paste->start("not a code"));
    rt.frame(1.0f / 60);
    EXPECT_EQ(rt.sceneIndex(), 1);
    ASSERT_TRUE(paste->_note);
    EXPECT_FALSE(paste->_note->text.empty()) << "the refusal shows on the menu";

    game::RunSetup s;
    s.level = 2;
    s.vehicle = 1;
    s.pose = 2;
    s.seed = 7;
    EXPECT_TRUE(paste->start(game::ShareCode::encode(s)));
    // The scene changes in a frame after start returns. The next frame lets the match begin before
    // its pose and stored choices are read.
    rt.frame(1.0f / 60);
    ASSERT_EQ(rt.sceneIndex(), 2);
    rt.frame(1.0f / 60);
    EXPECT_EQ(rt.prefs().getInt("curLevel"), 2);
    EXPECT_EQ(rt.prefs().getInt("curPlayer"), 1);
    auto* pose = rt.scene().find<game::PlayerPose>();
    ASSERT_NE(pose, nullptr);
    // A non-zero pose is used so that it can be told from an untouched field.
    EXPECT_EQ(pose->curPose, 2) << "the code's pose, not the match's default";
}

} // namespace
