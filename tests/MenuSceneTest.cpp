#include "GameTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Text.h"
#include "game/ui/ButtonLevel.h"
#include "game/ui/MainMenu.h"
#include "game/ui/PushLevel.h"

namespace {

engine::RuntimeConfig menuWithStandInMatch() {
    engine::RuntimeConfig c;
    // A bare match, so that what the menu stored is not rewritten by a level loader.
    c.scenes[2] = "../tests/fixtures/menus/scenes/match.json";
    return c;
}

// The closing vignette's nine steps after the click's frame, and the frame that loads.
constexpr int kCloseFrames = 9;

// The shipped main menu, driven as a player would: by clicking its buttons.
class MenuScene : public ::testing::Test {
  protected:
    MenuScene() {
        gametest::registerTypes();
        auto recording = std::make_unique<engine::RecordingHost>();
        host = recording.get();
        rt.setHost(std::move(recording));
    }
    engine::Runtime rt{menuWithStandInMatch()};
    engine::RecordingHost* host = nullptr;

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(1.0f / 60);
    }
    engine::Object& find(const std::string& name) { return *rt.scene().findObject(name); }
    void openMenu() {
        ASSERT_TRUE(rt.loadSceneNow(1));
        frames(1);
    }
    void click(const std::string& button) {
        rt.input().requestClick(button);
        frames(1);
    }
    std::string scoreLine() { return find("Score").get<engine::Text>()->text; }
};

TEST_F(MenuScene, TheArrowsPageThroughTheCardsAndEachCardOnAPageStartsItsLevel) {
    // Every card bought, so each starts its level when shown; the order on the menu is not the
    // order of the match's level list.
    for (int item = 1; item <= 9; ++item) rt.prefs().setInt("level" + std::to_string(item), 1);
    const int levelOfCard[] = {0, 1, 2, 5, 6, 7, 8, 9, 10, 11};
    // By path, shown or not.
    auto at = [&](const std::string& path) -> engine::Object& {
        for (engine::Object* root : rt.scene().roots())
            if (engine::Object* o = root->findChild("Canvas/Levels/" + path)) return *o;
        throw std::runtime_error("no Canvas/Levels/" + path);
    };
    auto shown = [&](int card) { return at("Level" + std::to_string(card)).activeInHierarchy(); };
    auto arrow = [&](const char* name) { return at(name).activeInHierarchy(); };
    for (int card = 1; card <= 10; ++card) {
        SCOPED_TRACE(card);
        openMenu();
        EXPECT_FALSE(arrow("PageBack")) << "no page before the first";
        if (card > 5) {
            click("Menu/Canvas/Levels/PageNext");
            EXPECT_FALSE(arrow("PageNext")) << "no page after the last";
            EXPECT_TRUE(arrow("PageBack"));
        }
        for (int other = 1; other <= 10; ++other) EXPECT_EQ(shown(other), (other > 5) == (card > 5)) << other;
        click("Menu/Canvas/Levels/Level" + std::to_string(card));
        EXPECT_EQ(rt.prefs().getInt("curLevel"), levelOfCard[card - 1]);
        frames(kCloseFrames);
        EXPECT_EQ(rt.sceneIndex(), 2);
    }
    openMenu();
    click("Menu/Canvas/Levels/PageNext");
    click("Menu/Canvas/Levels/PageBack");
    EXPECT_TRUE(shown(1));
    EXPECT_FALSE(shown(6));
    EXPECT_TRUE(arrow("PageNext"));
}

TEST_F(MenuScene, TheLocksSellTheLevelsInTheBadgesOrderAtRisingPrices) {
    openMenu();
    // Item n of the badge's list is the lock stored as "level<n>", on card n + 1.
    std::vector<int> locks;
    for (int card = 2; card <= 10; ++card) {
        engine::Object* lock = nullptr;
        for (engine::Object* root : rt.scene().roots())
            if (!lock) lock = root->findChild("Canvas/Levels/Level" + std::to_string(card) + "/Lock");
        ASSERT_NE(lock, nullptr) << "card " << card << " is sold";
        auto* sold = lock->get<game::ButtonLevel>();
        ASSERT_NE(sold, nullptr);
        EXPECT_EQ(sold->Name, "level" + std::to_string(card - 1));
        if (!locks.empty()) {
            EXPECT_GT(sold->price, locks.back()) << "card " << card;
        }
        locks.push_back(sold->price);
    }
    auto badges = rt.scene().findAll<game::PushLevel>(true);
    ASSERT_EQ(badges.size(), 1u);
    EXPECT_EQ(badges[0]->price, locks);
}

// A locked card reads as its price and its name: the number under the lock is hidden, and the
// card stays opaque, so the clouds and smoke of the world behind never show through it.
TEST_F(MenuScene, ALockedCardShowsItsPriceAndNameOverAnOpaqueCard) {
    openMenu();
    auto& render = engine::RenderService::of(rt);
    engine::Camera& camera = *find("Main Camera").get<engine::Camera>();
    for (int card = 2; card <= 5; ++card) {
        engine::Object& level = find("Level" + std::to_string(card));
        auto drawn = [&] {
            render.drawScene(rt.scene());
            // Inside the rounded corners, where the sky is meant to show.
            glm::vec4 r = level.get<engine::UiRect>()->screenRect();
            const int inset = 16;
            std::vector<uint32_t> out;
            for (int y = int(r.y) + inset; y < int(r.y + r.w) - inset; ++y)
                for (int x = int(r.x) + inset; x < int(r.x + r.z) - inset; ++x)
                    out.push_back(render.canvas().pixel(x, y));
            return out;
        };
        const auto shown = drawn();
        engine::Text& number = *level.findChild("Number")->get<engine::Text>();
        engine::Text& name = *level.findChild("Name")->get<engine::Text>();
        const std::string digits = number.text, title = name.text;
        number.text.clear();
        EXPECT_TRUE(drawn() == shown) << "card " << card << ": the number shows under the lock";
        number.text = digits;
        name.text.clear();
        EXPECT_FALSE(drawn() == shown) << "card " << card << ": the name is hidden";
        name.text = title;
        const engine::Color sky = camera.backgroundColor;
        camera.backgroundColor = {1, 0, 0, 1};
        EXPECT_TRUE(drawn() == shown) << "card " << card << ": the world shows through";
        camera.backgroundColor = sky;
    }
}

TEST_F(MenuScene, EachLevelCardStartsItsLevel) {
    // The cards after the first are sold; bought, they start like the first.
    rt.prefs().setInt("level1", 1);
    rt.prefs().setInt("level2", 1);
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        openMenu();
        host->calls.clear();
        click("Menu/Canvas/Levels/Level" + std::to_string(level + 1));
        EXPECT_EQ(host->count("ShowSelectLevel"), 1);
        EXPECT_EQ(rt.prefs().getInt("curLevel"), level);
        EXPECT_EQ(rt.sceneIndex(), 1) << "the match opens once the picture has closed";
        frames(kCloseFrames);
        EXPECT_EQ(rt.sceneIndex(), 2);
    }
}

TEST_F(MenuScene, ScoreLineAndTheRewardedVideo) {
    rt.prefs().setInt("totalScore", 1500);
    host->replies["CoinVideoMenu"] = {{"MainMenu", "CoinVideoMenu_CallBack", ""}};
    openMenu();
    EXPECT_EQ(scoreLine(), "Score: 1500");
    click("Video");
    EXPECT_EQ(host->count("CoinVideoMenu"), 1);
    frames(1);
    EXPECT_EQ(rt.prefs().getInt("totalScore"), 2000);
    EXPECT_EQ(scoreLine(), "Score: 2000");
}

TEST_F(MenuScene, WipingTheSaveAsksFirstThenOpensTheMenuAfresh) {
    rt.prefs().setInt("totalScore", 1500);
    rt.prefs().setInt("level2", 1);
    openMenu();
    engine::Object& confirm = *find("Menu").findChild("Canvas/ConfirmWipe");
    click("WipeSave");
    ASSERT_TRUE(confirm.activeSelf());
    click("Cancel");
    EXPECT_FALSE(confirm.activeSelf());
    EXPECT_EQ(rt.prefs().getInt("totalScore"), 1500);

    click("WipeSave");
    click("Wipe");
    EXPECT_FALSE(rt.prefs().hasKey("totalScore"));
    EXPECT_FALSE(rt.prefs().hasKey("level2"));
    frames(1);
    EXPECT_EQ(rt.sceneIndex(), 1);
    EXPECT_EQ(scoreLine(), "Score: 0");
}

TEST_F(MenuScene, QuitEndsTheProgram) {
    openMenu();
    click("Quit");
    EXPECT_TRUE(rt.quitRequested());
}

} // namespace
