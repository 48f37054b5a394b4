/*
 * Buys levels and vehicles in the shipped menu and match scenes, then tests single locks in a
 * small scene written as JSON. A purchase goes from the lock to a confirmation panel and its OK
 * button, which lowers the stored total, writes the item's key and opens the card. The badge
 * counts unbought items whose price the total covers. Totals and earlier purchases live in the
 * preferences, so tests mostly set them before loading the scene that reads them.
 */
#include <string>

#include "GameTestSupport.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/core/GameController.h"
#include "game/core/LevelManager.h"
#include "game/core/TransportManager.h"
#include "game/ui/ButtonLevel.h"
#include "game/ui/PushLevel.h"
#include "game/ui/PushVehicle.h"

using gametest::GameTest;

namespace {

// The shipped scenes' shop, driven by clicks as a player would.
class Shop : public GameTest {
  protected:
    engine::Object& open(int scene) {
        // EXPECT rather than ASSERT, because this function returns a value.
        EXPECT_TRUE(rt.loadSceneNow(scene));
        frames(1);
        // The helpers below put this name in front of their paths, so open has to run before they
        // are used.
        root_ = scene == 1 ? "Menu" : "Match";
        return ui("");
    }
    engine::Object& ui(const std::string& path) {
        engine::Object* o = rt.scene().findObject(root_);
        // Paths are relative to the Canvas, and an empty one gives the scene's root object.
        if (!path.empty()) o = o->findChild("Canvas/" + path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    void click(const std::string& path) {
        rt.input().requestClick(root_ + "/Canvas/" + path);
        frames(1);
    }
    bool interactable(const std::string& path) { return ui(path).get<engine::Button>()->interactable; }
    bool shown(const std::string& path) { return ui(path).activeInHierarchy(); }
    // A badge that is not shown reads as "hidden", so one comparison covers both its visibility
    // and its number.
    std::string badge() { return shown("Shop/Badge") ? ui("Shop/Badge/Count").get<engine::Text>()->text : "hidden"; }
    int total() { return rt.prefs().getInt("totalScore"); }

    std::string root_;
};

TEST_F(Shop, BuyingALevelSpendsItsPriceOnceAndUnlocksTheCard) {
    rt.prefs().setInt("totalScore", 1000);
    open(1);
    EXPECT_TRUE(interactable("Levels/Level1")) << "Meadow is free";
    EXPECT_FALSE(interactable("Levels/Level2"));
    EXPECT_TRUE(interactable("Levels/Level2/Lock"));
    EXPECT_EQ(ui("Levels/Level2/Lock/Price").get<engine::Text>()->text, "300");
    // Levels costing 300 and 600 are both within 1000.
    EXPECT_EQ(badge(), "2");

    click("Levels/Level2"); // locked: the card does nothing
    EXPECT_FALSE(rt.prefs().hasKey("curLevel"));
    click("Levels/Level2/Lock");
    ASSERT_TRUE(shown("Shop/Panel"));
    EXPECT_EQ(ui("Shop/Panel/Dialog/Price").get<engine::Text>()->text, "300");
    EXPECT_FALSE(shown("Shop/Panel/Dialog/TooFew"));

    // A double click: both taps in one frame, then the handler once more by hand.
    rt.input().requestClick("Menu/Canvas/Shop/Panel/Dialog/Buy");
    rt.input().requestClick("Menu/Canvas/Shop/Panel/Dialog/Buy");
    frames(1);
    // The item is already bought by now, so this call must not charge again: 1000 - 300 leaves
    // 700, and a second charge would leave 400.
    ui("Levels/Level2/Lock").get<game::ButtonLevel>()->Buy();
    EXPECT_EQ(total(), 700);
    EXPECT_EQ(rt.scene().find<game::GameController>()->totalScore, 700);
    // Keys and level numbers count from 0 while cards count from 1, so the card Level2 is stored
    // as "level1" and starts level 1.
    EXPECT_EQ(rt.prefs().getInt("level1"), 1);
    EXPECT_FALSE(shown("Shop/Panel"));
    EXPECT_FALSE(ui("Levels/Level2/Lock").activeSelf());
    EXPECT_TRUE(interactable("Levels/Level2"));
    EXPECT_EQ(badge(), "1") << "only Canyon is left, and 700 pays for it";
    EXPECT_FALSE(rt.prefs().hasKey("openStick")) << "Quarry unlocks no figure";

    // Bought for good: the next visit shows the card open, and it starts Quarry.
    open(1);
    EXPECT_FALSE(shown("Levels/Level2/Lock"));
    EXPECT_TRUE(interactable("Levels/Level2"));
    click("Levels/Level2");
    // Starting a level takes more than the click's own frame to reach the match scene.
    frames(12);
    ASSERT_EQ(rt.sceneIndex(), 2);
    EXPECT_EQ(rt.scene().find<game::LevelManager>()->curLevel, 1);
}

TEST_F(Shop, TooFewPointsBuyNothingAndThePanelSaysSo) {
    // One point short of Canyon's price of 600, to test the limit itself.
    rt.prefs().setInt("totalScore", 599);
    open(1);
    EXPECT_FALSE(interactable("Levels/Level3/Lock")) << "600 is out of reach";
    // The lock's button is not interactable, so the click must not even open the panel.
    click("Levels/Level3/Lock");
    EXPECT_FALSE(shown("Shop/Panel"));

    // Opened anyway (a bound control), OK refuses and the panel stays with its warning.
    ui("Levels/Level3/Lock").get<game::ButtonLevel>()->ConfirmBuy();
    frames(1);
    EXPECT_TRUE(shown("Shop/Panel/Dialog/TooFew"));
    click("Shop/Panel/Dialog/Buy");
    EXPECT_EQ(total(), 599);
    EXPECT_FALSE(rt.prefs().hasKey("level2"));
    EXPECT_TRUE(shown("Shop/Panel"));
    EXPECT_TRUE(ui("Levels/Level3/Lock").activeSelf());

    // One more point (a reward while the panel is open) and the same OK goes through, leaving 0.
    game::GameController::GrantReward(rt.scene(), 1);
    // The panel is still open; this frame lets it take in the new total and drop its warning.
    frames(1);
    EXPECT_FALSE(shown("Shop/Panel/Dialog/TooFew"));
    click("Shop/Panel/Dialog/Buy");
    // A total equal to the price is enough: 600 - 600 leaves 0.
    EXPECT_EQ(total(), 0);
    EXPECT_EQ(rt.prefs().getInt("level2"), 1);
    EXPECT_EQ(rt.prefs().getInt("openStick"), 1) << "Canyon unlocks the next figure";
}

TEST_F(Shop, BuyingAVehicleInThePreRunPanelMakesItRideable) {
    // Covers the Bike at 450 but not the Tank at 900, hence a badge of 1.
    rt.prefs().setInt("totalScore", 500);
    open(2);
    auto& loader = *rt.scene().find<game::TransportManager>();
    EXPECT_TRUE(interactable("PreRun/Buggy"));
    EXPECT_TRUE(interactable("PreRun/Truck"));
    EXPECT_FALSE(interactable("PreRun/Bike"));
    EXPECT_FALSE(interactable("PreRun/Tank/Lock")) << "900 is out of reach";
    EXPECT_EQ(badge(), "1");

    click("PreRun/Bike");
    // Clicking the item while it is locked must not select it.
    EXPECT_NE(loader.curPlayer, 2);
    click("PreRun/Bike/Lock");
    click("Shop/Panel/Dialog/Buy");
    // 500 - 450 leaves 50, too little for the Tank, so the badge goes away.
    EXPECT_EQ(total(), 50);
    // The purchase key and the vehicle's number differ: the Bike is bought as "vehicle1" but
    // chosen as curPlayer 2.
    EXPECT_EQ(rt.prefs().getInt("vehicle1"), 1);
    EXPECT_EQ(badge(), "hidden");
    EXPECT_FALSE(shown("PreRun/Bike/Lock"));
    click("PreRun/Bike");
    EXPECT_EQ(loader.curPlayer, 2);
    EXPECT_EQ(rt.prefs().getInt("curPlayer"), 2);
    ASSERT_TRUE(loader.curCar);
}

TEST_F(Shop, BadgesCountTheUnboughtItemsTheTotalPays) {
    open(2);
    EXPECT_EQ(badge(), "hidden") << "a fresh store affords nothing";
    struct Case {
        int reward;
        const char* shown;
    };
    // Vehicle prices 450 and 900; the totals run 449, 450, 899, 900.
    for (Case c : {Case{449, "hidden"}, Case{1, "1"}, Case{449, "1"}, Case{1, "2"}}) {
        // Rewards add up from case to case. At 900 the badge shows 2 although both vehicles
        // together cost 1350, because each price is compared with the total on its own.
        game::GameController::GrantReward(rt.scene(), c.reward);
        frames(1);
        EXPECT_EQ(badge(), c.shown) << "total " << total();
    }
    // Written straight to the store, so the shop has to be told to recount. The total of 900 still
    // pays for the Bike.
    rt.prefs().setInt("vehicle2", 1);
    rt.scene().find<game::PushVehicle>()->RefreshPurchase();
    EXPECT_EQ(badge(), "1") << "a bought item is not offered";
}

// A lock and its item's button in a bare scene, for the names the shipped scenes do not use.
constexpr const char* kLockScene = R"({"name": "Root", "children": [
  {"name": "GC", "components": [{"type": "GameController"}]},
  {"name": "Shop", "components": [{"type": "BuyLevel", "_okBuy": {"ref": "Ok", "component": "Button"},
                                   "_panelBuy": {"ref": "Panel"}},
                                  {"type": "PushLevel", "price": [10, 10]}]},
  {"name": "Ok", "components": [{"type": "Button"}]},
  {"name": "Panel"},
  {"name": "Item", "components": [{"type": "Button"}], "children": [
    {"name": "Lock", "components": [{"type": "Button"}, {"type": "ButtonLevel", "Name": "NAME", "price": 10}]}]}]})";

// Builds one lock under a chosen name, so naming rules can be tried without a shipped item for
// each.
class ShopLock : public GameTest {
  protected:
    // Each call replaces the scene of the last.
    game::ButtonLevel& lock(const std::string& name) {
        // The old objects go first, with a frame to finish the removal, so that lookups by name
        // cannot find the previous lock.
        if (engine::Object* old = rt.scene().findObject("Root")) {
            rt.scene().remove(*old);
            frames(1);
        }
        std::string json = kLockScene;
        // The search is case-sensitive, so it passes over "name" and "Name" and stops at the
        // placeholder.
        json.replace(json.find("NAME"), 4, name);
        load(json);
        frames(1);
        return component<game::ButtonLevel>("Lock");
    }
};

// Even levels from 2 to 8 set the count to half their number, so level6 gives 3. Odd levels,
// level10 and vehicles leave it alone.
TEST_F(ShopLock, EverySecondLevelUpToTheEighthRaisesTheFigureCount) {
    struct Case {
        const char* name;
        int openStick; // -1: left as it was
    };
    for (Case c : {Case{"level1", -1}, Case{"level2", 1}, Case{"level3", -1}, Case{"level4", 2},
                   Case{"level6", 3}, Case{"level8", 4}, Case{"level10", -1}, Case{"vehicle2", -1}}) {
        SCOPED_TRACE(c.name);
        // All cases share one runtime, so the store is emptied before each.
        rt.prefs().deleteAll();
        rt.prefs().setInt("totalScore", 100);
        // Starts at 3 so that both an untouched count and a lowered one show up: level2 brings it
        // down to 1.
        rt.prefs().setInt("openStick", 3);
        game::ButtonLevel& l = lock(c.name);
        l.ConfirmBuy();
        EXPECT_TRUE(component<engine::Button>("Ok").click());
        EXPECT_FALSE(l.object().activeSelf());
        EXPECT_EQ(rt.prefs().getInt(c.name), 1);
        EXPECT_EQ(rt.prefs().getInt("openStick"), c.openStick < 0 ? 3 : c.openStick)
            << "the level bought sets the count, even below what it was";
    }
}

TEST_F(ShopLock, ADamagedStoredPurchaseReadsAsNotBoughtAndIsRepaired) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*store)(engine::Prefs&);
    };
    for (Case c : {Case{"int 2", [](engine::Prefs& p) { p.setInt("level1", 2); }},
                   Case{"int -1", [](engine::Prefs& p) { p.setInt("level1", -1); }},
                   Case{"float 1", [](engine::Prefs& p) { p.setFloat("level1", 1.0f); }},
                   Case{"string", [](engine::Prefs& p) { p.setString("level1", "1"); }}}) {
        SCOPED_TRACE(c.what);
        rt.prefs().deleteAll();
        rt.prefs().setInt("totalScore", 100);
        c.store(rt.prefs());
        // Opened before the lock is built, since the stored entry is read while that scene starts.
        engine::LogCapture log;
        game::ButtonLevel& l = lock("level1");
        EXPECT_FALSE(l.purchased);
        EXPECT_FALSE(component<engine::Button>("Item").interactable);
        // Both items cost 10 and the total is 100, so a count of 2 means level1 is still on offer.
        EXPECT_EQ(component<game::PushLevel>("Shop")._avaliable, 2) << "the badge agrees with the lock";
        // One line only, though the lock and the badge both depend on this entry.
        EXPECT_EQ(log.count("\"level1\""), 1) << log.text();
        EXPECT_TRUE(rt.prefs().hasKey("level1"));
        EXPECT_EQ(rt.prefs().getInt("level1"), 0);
        EXPECT_EQ(rt.prefs().getString("level1"), "");
    }
}

TEST_F(ShopLock, AStoredPurchaseOpensTheItemAndHidesTheLock) {
    // Exactly int 1 means bought; the test above shows that float 1 and the text "1" do not count.
    rt.prefs().setInt("level1", 1);
    game::ButtonLevel& l = lock("level1");
    EXPECT_TRUE(l.purchased);
    EXPECT_TRUE(component<engine::Button>("Item").interactable);
    EXPECT_FALSE(find("Lock").activeSelf());
}

} // namespace
