/*
 * Tests the notice items of the menu and the host calls around them. An item registers when it is
 * enabled, passing its object name, its callback and a test value; the host's answer comes back as
 * a message to that object, and "-1" hides it. The first tests use the recording host and post
 * answers by hand, the next ones use the desktop host with settings files, and the last go through
 * the shipped scenes with real button paths.
 */
#include <functional>
#include <set>

#include "GameTestSupport.h"
#include "engine/ui/Button.h"
#include "game/host/DesktopHost.h"
#include "game/host/EmailManager.h"
#include "game/host/MoreGameManager.h"
#include "game/host/PolicyManager.h"
#include "game/vehicles/carController.h"

using gametest::GameTest;

namespace {

// Must stay above kItems, which is built from it: constants in one file are initialised in the
// order they are written.
const std::string kFixtures = std::string(RAGRIDE_FIXTURES) + "/notices/";

// The three items as a menu holds them, and the desktop host's page over them.
const std::string kItems = kFixtures + "items.json";

// Ties an item's object name to the host call it registers with and the method that takes the
// answer. The object and callback names are also the first two arguments of that call.
struct Item {
    const char* object;
    const char* registering;
    const char* callback;
};
// The order matters: the registration test compares the host's calls with this table index by
// index, and expects the value "probe" from the first entry only.
const Item kEvery[] = {{"Email", "SetEmail", "setEmail"},
                       {"More", "SetMoreGame", "setMoreGame"},
                       {"Policy", "SetPolicy", "setPolicy"}};

class NoticeItems : public GameTest {
  protected:
    void open() {
        ASSERT_TRUE(rt.loadSceneNow(kItems));
        frames(1);
    }
    // Posting only queues the answer; the frame that follows delivers it to the object.
    void answer(const std::string& object, const std::string& method, const std::string& value) {
        rt.host().post({object, method, value});
        frames(1);
    }
    void click(const std::string& button) {
        rt.input().requestClick(button);
        frames(1);
    }
    int registrations(const Item& item) { return host->count(item.registering); }
};

// The second registration is counted right after setActive, with no frame between, so it has to
// happen in the enabling itself.
TEST_F(NoticeItems, EachEnablingRegistersTheObjectWithItsCallbackAndTestValue) {
    engine::LogCapture log;
    open();
    ASSERT_EQ(host->calls.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(host->calls[i].method, kEvery[i].registering);
        const std::string test = i == 0 ? "probe" : "-1";
        EXPECT_EQ(host->calls[i].args,
                  (std::vector<std::string>{kEvery[i].object, kEvery[i].callback, test}));
    }
    EXPECT_FALSE(log.contains("AD")) << "notice calls are no advertisements";
    for (const Item& item : kEvery) {
        find(item.object).setActive(false);
        find(item.object).setActive(true);
        EXPECT_EQ(registrations(item), 2) << item.object;
    }
}

TEST_F(NoticeItems, AnInactiveItemRegistersOnlyOnceActivated) {
    load(R"({"name": "Menu", "children": [
        {"name": "More", "active": false, "components": [{"type": "Button"}, {"type": "MoreGameManager"}]}]})");
    frames(5);
    EXPECT_EQ(host->count("SetMoreGame"), 0);
    find("More").setActive(true);
    EXPECT_EQ(host->count("SetMoreGame"), 1);
}

// The answer is the part before the @, and mailDomain is read when the answer arrives, so changing
// it between two answers changes the second line. The leading space in " -1" makes it an ordinary
// address part, since the comparison does not trim.
TEST_F(NoticeItems, TheEmailLineShowsTheAddressAndTakesNoTouches) {
    open();
    EXPECT_FALSE(find("Email").get<engine::Button>()->enabled());
    answer("Email", "setEmail", "service");
    EXPECT_EQ(label("Email"), "客服邮箱：service@ragride.example");
    component<game::EmailManager>("Email").mailDomain = "example.org";
    answer("Email", "setEmail", " -1");
    EXPECT_TRUE(find("Email").activeSelf()) << "only \"-1\" exactly hides";
    EXPECT_EQ(label("Email"), "客服邮箱： -1@example.org");
}

TEST_F(NoticeItems, MinusOneHidesTheItemLogsItsNameAndItStaysQuietUntilEnabledAgain) {
    open();
    for (const Item& item : kEvery) {
        SCOPED_TRACE(item.object);
        // A new capture for each item, so the count of 1 covers this item's line alone.
        engine::LogCapture log;
        answer(item.object, item.callback, "-1");
        EXPECT_FALSE(find(item.object).activeSelf());
        EXPECT_EQ(log.count(std::string(item.object) + "隐藏"), 1) << log.text();
        // Thirty idle frames must bring no second registration: a hidden item does not ask again
        // by itself.
        frames(30);
        EXPECT_EQ(registrations(item), 1);
        find(item.object).setActive(true);
        EXPECT_EQ(registrations(item), 2);
    }
    // Hiding leaves the label alone, so the text from the scene file is still there.
    EXPECT_EQ(label("Email"), "as built");
}

TEST_F(NoticeItems, AnEmptyAnswerIsLoggedOnceAndChangesNothing) {
    open();
    for (const Item& item : kEvery) {
        engine::LogCapture log;
        answer(item.object, item.callback, "");
        EXPECT_TRUE(find(item.object).activeSelf()) << item.object;
        // Builds the component and callback part of the expected line, such as
        // "EmailManager.setEmail". One side is made a std::string because comparing two char
        // pointers would compare addresses, not text.
        const std::string field = std::string(item.object == std::string("Email")  ? "EmailManager"
                                              : item.object == std::string("More") ? "MoreGameManager"
                                                                                   : "PolicyManager") +
                                  "." + item.callback;
        EXPECT_EQ(log.count("items.json: Menu/" + std::string(item.object) + ": " + field), 1) << log.text();
    }
    EXPECT_EQ(label("Email"), "as built");
}

// Loading enables the item once and the loop three more times. If each enabling added a listener,
// the first click would make four calls instead of one.
TEST_F(NoticeItems, OneClickOneCallHoweverOftenTheButtonIsEnabled) {
    struct Case {
        const char* object;
        const char* click;
    };
    open();
    for (Case c : {Case{"More", "MoreGame"}, Case{"Policy", "Policy"}}) {
        SCOPED_TRACE(c.object);
        for (int i = 0; i < 3; ++i) {
            find(c.object).setActive(false);
            find(c.object).setActive(true);
        }
        click(c.object);
        EXPECT_EQ(host->count(c.click), 1);
        click(c.object);
        EXPECT_EQ(host->count(c.click), 2);
    }
    // FirstEnable is true once the click listener is in place, which is what keeps later enablings
    // from adding another.
    EXPECT_TRUE(component<game::MoreGameManager>("More").FirstEnable);
    EXPECT_TRUE(component<game::PolicyManager>("Policy").FirstEnable);
}

// Registering does not depend on the button. FirstEnable stays false because no listener could be
// added.
TEST_F(NoticeItems, AButtonlessItemRegistersButWaitsForAButtonToListenOn) {
    load(R"({"name": "Menu", "children": [{"name": "More", "components": [{"type": "MoreGameManager"}]}]})");
    frames(1);
    EXPECT_EQ(host->count("SetMoreGame"), 1);
    EXPECT_FALSE(component<game::MoreGameManager>("More").FirstEnable);
}

// Loading and running must not log the set-up lines; they appear only when Reset is called
// directly. Reset also fills the empty EmailNum with the Text found on the child object.
TEST_F(NoticeItems, TheEditorsResetLogsTheSetUpLineAndTheLineTakesTheFirstLabel) {
    engine::LogCapture log;
    load(R"({"name": "Menu", "children": [
        {"name": "Email", "components": [{"type": "EmailManager"}],
         "children": [{"name": "Label", "components": [{"type": "Text"}]}]},
        {"name": "More", "components": [{"type": "MoreGameManager"}]},
        {"name": "Policy", "components": [{"type": "PolicyManager"}]}]})");
    frames(2);
    for (const char* line : {"邮箱检测器已就绪", "更多精彩检测器已就绪", "隐私政策检测器已就绪"})
        EXPECT_FALSE(log.contains(line)) << "not while the game runs";
    auto& email = component<game::EmailManager>("Email");
    EXPECT_FALSE(email.EmailNum);
    email.Reset();
    component<game::MoreGameManager>("More").Reset();
    component<game::PolicyManager>("Policy").Reset();
    EXPECT_EQ(email.EmailNum.get(), find("Label").get<engine::Text>());
    for (const char* line : {"邮箱检测器已就绪", "更多精彩检测器已就绪", "隐私政策检测器已就绪"})
        EXPECT_EQ(log.count(line), 1) << line;
}

// The program's host, answering from its settings file.
class DesktopNotices : public NoticeItems {
  protected:
    engine::Object& panel() { return *find("Page").findChild("Panel"); }
    // Call this before open(): the items register while the scene loads, and the host in place at
    // that moment is the one that answers. It replaces the recording host, so these tests do not
    // read the fixture's host pointer afterwards.
    void useHost(const std::string& file) { rt.setHost(game::DesktopHost::fromFile(kFixtures + file)); }
};

TEST_F(DesktopNotices, AnswersRegistrationsAndShowsItsPageUntilClosed) {
    useHost("host.json");
    open();
    // One more frame, so that the host's answers to the registrations have been delivered.
    frames(1);
    EXPECT_EQ(label("Email"), "客服邮箱：help@ragride.example");
    EXPECT_FALSE(find("More").activeSelf());
    EXPECT_TRUE(find("Policy").activeSelf());
    EXPECT_FALSE(panel().activeSelf());
    click("Policy");
    // The page is shown by the host's reaction to the click, which is given a further frame to
    // arrive.
    frames(1);
    ASSERT_TRUE(panel().activeSelf());
    EXPECT_EQ(label("Title"), "Privacy");
    EXPECT_EQ(label("Text"), "Nothing leaves this machine.");
    click("Page/Panel/Close");
    EXPECT_FALSE(panel().activeSelf());
}

// The log is checked before the scene opens, so the complaint has to come while the host is being
// built. That host then gives no answers and has no page to show for the click.
TEST_F(DesktopNotices, AMissingOrMalformedFileIsOneLineAndTheItemsStayAsBuilt) {
    struct Case {
        const char* file;
        const char* names;
    };
    for (Case c : {Case{"no-such-host.json", "no-such-host.json: cannot be read"},
                   Case{"malformed-host.json", "malformed-host.json: pages/Policy"}}) {
        SCOPED_TRACE(c.file);
        engine::LogCapture log;
        useHost(c.file);
        EXPECT_EQ(log.count(c.file), 1) << log.text();
        EXPECT_TRUE(log.contains(c.names)) << log.text();
        open();
        frames(30);
        EXPECT_EQ(label("Email"), "as built");
        click("Policy");
        frames(1);
        EXPECT_FALSE(panel().activeSelf());
    }
}

TEST_F(DesktopNotices, EmptyAnswersInTheFileLeaveEveryItemAsBuilt) {
    useHost("empty-answer-host.json");
    // Started after the host is built, so it counts only the messages that the three registrations
    // cause.
    engine::LogCapture log;
    open();
    frames(1);
    EXPECT_EQ(label("Email"), "as built");
    for (const Item& item : kEvery) EXPECT_TRUE(find(item.object).activeSelf()) << item.object;
    EXPECT_EQ(log.count("the host answered an empty value"), 3) << log.text();
}

// A message is expected to hold the file name, then the path of the bad entry: a number for
// SetEmail gives "host.json: notices/SetEmail". A wrong type for the whole section names just the
// section.
TEST(DesktopHostNoticeSettings, ErrorsNameTheFileAndTheEntry) {
    struct Case {
        const char* json;
        const char* names;
    };
    for (Case c : {Case{R"({"notices": ["SetEmail"]})", "notices"},
                   Case{R"({"notices": {"SetEmail": 7}})", "notices/SetEmail"},
                   Case{R"({"pages": {"MoreGame": "More games"}})", "pages/MoreGame"},
                   Case{R"({"pages": {"Policy": {"title": "Privacy", "text": 1}}})", "pages/Policy"}}) {
        try {
            game::DesktopHost::parseSettings(engine::Json::parse(c.json), "host.json");
            // Reached only if parseSettings returns without throwing.
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const engine::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("host.json: ") + c.names), std::string::npos)
                << e.what();
        }
    }
}

// Every host call and callback, reached from the shipped scenes as a player or the host would.
class ShippedHostCalls : public GameTest {
  protected:
    void open(int scene) {
        ASSERT_TRUE(rt.loadSceneNow(scene));
        frames(1);
    }
    void click(const std::string& button) {
        rt.input().requestClick(button);
        frames(1);
    }
};

// The calls that must each have an "AD" line in the log. The notice calls are left out on purpose,
// so the count below also fails if one of them logs the line.
const std::set<std::string> kAdvertisements = {"ShowStart", "ShowSelectLevel", "ShowPause",
                                               "ShowWin",   "CoinVideo",       "CoinVideoMenu"};

// Each case opens its scene, acts, then looks for the call and its exact arguments. Calls made by
// opening the scene need no action.
TEST_F(ShippedHostCalls, EveryCallIsReachedFromAControlOrAMessage) {
    using Args = std::vector<std::string>;
    struct Case {
        const char* method;
        int scene;
        std::function<void()> act; // after the scene's first frame
        Args args;
    };
    auto clicks = [this](std::vector<std::string> paths) {
        // The paths are captured by copy, because the returned function runs long after the
        // parameter is gone.
        return [this, paths] {
            for (auto& p : paths) click(p);
            frames(1); // what a click starts may show a frame later (the pause)
        };
    };
    auto nothing = [] {};
    const Case cases[] = {
        {"ShowStart", 1, nothing, {}},
        {"ShowSelectLevel", 1, clicks({"Canvas/Levels/Level1"}), {}},
        {"CoinVideoMenu", 1, clicks({"Canvas/Video"}), {}},
        {"SetEmail", 1, nothing, {"EmailLine", "setEmail", "-1"}},
        {"SetMoreGame", 1, nothing, {"MoreGames", "setMoreGame", "-1"}},
        {"SetPolicy", 1, nothing, {"PrivacyPolicy", "setPolicy", "-1"}},
        {"MoreGame", 1, clicks({"Canvas/MoreGames"}), {}},
        {"Policy", 1, clicks({"Canvas/PrivacyPolicy"}), {}},
        {"ShowPause", 2, clicks({"Canvas/HUD/Pause"}), {}},
        {"CoinVideo", 2, clicks({"Canvas/HUD/Pause", "Canvas/PauseMenu/Video"}), {}},
        {"ShowWin",
         2,
         [this] {
             // Sends the car its finishing message directly instead of driving the level to its
             // end.
             rt.scene().find<game::carController>()->object().sendMessage("Finish");
             frames(1);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // The calls are cleared and the log is started before the scene opens, so both cover the
        // same stretch and can be compared at the end.
        host->calls.clear();
        engine::LogCapture log;
        open(c.scene);
        c.act();
        auto call = std::find_if(host->calls.begin(), host->calls.end(),
                                 [&](const engine::RecordingHost::Call& r) { return r.method == c.method; });
        // Stops the test when the call is missing, since the next line reads through the iterator.
        ASSERT_NE(call, host->calls.end());
        EXPECT_EQ(call->args, c.args);
        // "AD" goes before each advertisement call and before no notice call.
        int ads = 0;
        // Adds 1 for a call in the set and 0 for others. The CoinVideo case, for example, has to
        // pause first, so its ShowPause counts as well.
        for (auto& r : host->calls) ads += kAdvertisements.count(r.method);
        EXPECT_EQ(log.count("AD\n"), ads) << log.text();
    }
}

TEST_F(ShippedHostCalls, EveryCallbackReachesItsObject) {
    struct Case {
        int scene;
        const char* object;
        const char* method;
        std::function<bool()> done;
    };
    // The reward of 500 on top of the 1000 stored for each case.
    auto paid = [this] { return rt.prefs().getInt("totalScore") == 1500; };
    auto hidden = [this](const char* name) { return [this, name] { return !find(name).activeSelf(); }; };
    const Case cases[] = {
        {2, "CoinVideo", "CoinVideo_CallBack", paid},
        {1, "MainMenu", "CoinVideoMenu_CallBack", paid},
        {1, "EmailLine", "setEmail", hidden("EmailLine")},
        {1, "MoreGames", "setMoreGame", hidden("MoreGames")},
        {1, "PrivacyPolicy", "setPolicy", hidden("PrivacyPolicy")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Set before the scene opens, because the total is read when its objects start.
        rt.prefs().setInt("totalScore", 1000);
        open(c.scene);
        // Posted without a click or request before it, so the callback has to work on its own. One
        // value serves all cases: "-1" hides a notice item, and the reward is paid with it too.
        rt.host().post({c.object, c.method, "-1"});
        frames(1);
        EXPECT_TRUE(c.done());
    }
    // Opens the menu afresh, as the loop has hidden the email line.
    open(1);
    rt.host().post({"EmailLine", "setEmail", "help"});
    frames(1);
    EXPECT_EQ(label("EmailLine"), "客服邮箱：help@ragride.example");
}

// The dots are numbered from 1 and the stored styles from 0, so Style3 stores 2. Asking for 0
// after 2 proves that the zero was really written.
TEST_F(ShippedHostCalls, TheMenusStyleDotsStoreTheirStyle) {
    open(1);
    for (int style : {2, 0, 1}) {
        click("Canvas/Style/Style" + std::to_string(style + 1));
        EXPECT_EQ(rt.prefs().getInt("style"), style);
    }
}

} // namespace
