/*
 * Runs the desktop host inside a small match scene and checks how it logs the game's calls, times
 * rewarded videos and reads its settings. Messages sent to scene objects reach the host as calls,
 * frames move a playing video forward, and its end comes back into the scene as a change of score
 * or an overlay that closes. The runtime owns the host, while the tests look at the video state
 * through a plain pointer. The settings cases need no runtime and only parse JSON.
 */
#include "GameTestSupport.h"
#include "game/core/GameController.h"
#include "game/host/DesktopHost.h"

namespace {

// The program's desktop host in a match: rewarded videos come back as callbacks after their time.
class Desktop : public ::testing::Test {
  protected:
    // The component types are registered first because the scene text below names them by string,
    // and the host is in place before any component can call it.
    Desktop() {
        gametest::registerTypes();
        auto desktop = game::DesktopHost::fromContent(rt);
        // Taken before the move, since the local smart pointer gives up the host there. It stays
        // usable for as long as the runtime keeps this host.
        host = desktop.get();
        rt.setHost(std::move(desktop));
        engine::SceneFile::loadText(rt.scene(), R"({"name": "Match", "children": [
            {"name": "Managers", "components": [{"type": "IGameManager"}, {"type": "GameController"},
                                                {"type": "AD"}]},
            {"name": "CoinVideo", "components": [{"type": "CoinVideo"}]},
            {"name": "Overlay", "components": [{"type": "VideoOverlay", "_panel": {"ref": "Overlay/Panel"},
                "_txtCountdown": {"ref": "Overlay/Panel/Countdown", "component": "Text"}}],
             "children": [{"name": "Panel", "children": [
                {"name": "Countdown", "components": [{"type": "Text"}]}]}]}]})",
                                    "test.json");
        // One frame lets the components start, so that messages sent by a test find them ready.
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(1.0f / 60);
    }
    int total() { return rt.prefs().getInt("totalScore"); }
    engine::Runtime rt;
    game::DesktopHost* host = nullptr;
};

TEST_F(Desktop, AdvertisementCallsWriteADFirst) {
    for (const char* call : {"ShowStart", "CoinVideo111"}) {
        engine::LogCapture log;
        rt.scene().findObject(std::string(call) == "ShowStart" ? "Managers" : "CoinVideo")->sendMessage(call);
        // Both searches run over the same captured text, so the smaller offset belongs to the line
        // written first.
        const size_t ad = log.text().find("AD\n");
        const size_t hostLine = log.text().find("host: ");
        ASSERT_NE(ad, std::string::npos) << log.text();
        EXPECT_LT(ad, hostLine) << log.text();
    }
}

TEST_F(Desktop, ARewardedVideoCountsDownThenRewardsOnce) {
    rt.prefs().setInt("totalScore", 100);
    auto& controller = *rt.scene().find<game::GameController>();
    // The stored score and the controller's own copy start equal, so that a reward of 500 must
    // bring both to 600.
    controller.totalScore = 100;
    engine::LogCapture log;
    rt.scene().findObject("CoinVideo")->sendMessage("CoinVideo111");
    EXPECT_EQ(host->videoPlaying(), "CoinVideo");
    EXPECT_EQ(host->videoSecondsLeft(), 3);
    rt.scene().findObject("CoinVideo")->sendMessage("CoinVideo111"); // while it plays: ignored
    // 90 frames are 1.5 s of a 3 s video. The 1.5 s left read as 2, so the seconds are rounded up.
    frames(90);
    EXPECT_EQ(host->videoSecondsLeft(), 2);
    EXPECT_EQ(total(), 100);
    // 185 frames in all, about 3.08 s, which is just past the end of the video.
    frames(95);
    EXPECT_TRUE(host->videoPlaying().empty());
    EXPECT_EQ(total(), 600);
    EXPECT_EQ(controller.totalScore, 600);
    EXPECT_TRUE(log.contains("video CoinVideo 2 s"));
    EXPECT_TRUE(log.contains("video CoinVideo 1 s"));
    // Long enough for another 3 s video, so a second request that had been queued instead of
    // ignored would show up as 1100.
    frames(400);
    EXPECT_EQ(total(), 600) << "one video, one reward";
}

TEST_F(Desktop, TheOverlayShowsTheCountdownWhileAVideoPlays) {
    engine::Object& panel = *rt.scene().findObject("Overlay")->findChild("Panel");
    auto& countdown = *panel.findChild("Countdown")->get<engine::Text>();
    EXPECT_FALSE(panel.activeSelf());
    rt.scene().findObject("CoinVideo")->sendMessage("CoinVideo111");
    frames(1);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(countdown.text, "Video 3");
    frames(90);
    EXPECT_EQ(countdown.text, "Video 2");
    // 191 frames since the call, about 3.2 s, so the video is over and the panel must be hidden
    // again.
    frames(100);
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(Desktop, CallsAreLoggedAndOnlyVideosAndNoticeRegistrationsAnswered) {
    engine::LogCapture log;
    for (const char* method : {"ShowStart", "ShowWin", "ShowPause", "ShowSelectLevel"}) rt.host().call(method);
    EXPECT_TRUE(log.contains("host: ShowWin"));
    EXPECT_TRUE(rt.host().takeMessages().empty());
    // Over six seconds, so a video started by one of these calls would have had time to end and
    // answer.
    frames(400);
    EXPECT_TRUE(host->videoPlaying().empty());
    // A registration is answered at once, on the object and callback it named.
    rt.host().call("SetEmail", "Panel", "setEmail", "test");
    EXPECT_TRUE(log.contains("host: SetEmail \"Panel\" \"setEmail\" \"test\""));
    auto answers = rt.host().takeMessages();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].object, "Panel");
    EXPECT_EQ(answers[0].method, "setEmail");
}

TEST(DesktopHostSettings, ErrorsNameTheFileAndTheEntry) {
    struct Case {
        const char* json;
        const char* names;
    };
    // A negative length, a video entry that names only its object, and a root that is an array
    // instead of an object.
    for (Case c : {Case{R"({"videoSeconds": -1})", "videoSeconds"},
                   Case{R"({"videos": {"CoinVideo": {"object": "CoinVideo"}}})", "videos/CoinVideo"},
                   Case{R"([1])", "(root)"}}) {
        try {
            game::DesktopHost::parseSettings(engine::Json::parse(c.json), "host.json");
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const engine::LoadError& e) {
            // The file name and the place must stand together, as in "host.json:
            // videos/CoinVideo", for the entry to be found from the message alone.
            EXPECT_NE(std::string(e.what()).find(std::string("host.json: ") + c.names), std::string::npos)
                << e.what();
        }
    }
}

} // namespace
