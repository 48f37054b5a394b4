// The menu's small pieces: press effect, arrow light, self-hiding label, link and store buttons,
// and the address opener they share (argument vector, failures shown on the menu).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "GameTestSupport.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/ui/ArrowAnim.h"
#include "game/ui/ButtonEffect.h"
#include "game/ui/OpenFailNote.h"
#include "game/ui/TextRewVideo.h"

namespace {

using namespace engine;

class SmallUiPieces : public gametest::GameTest {
  protected:
    RecordingUrlOpener& recordOpens() {
        auto opener = std::make_unique<RecordingUrlOpener>();
        // The reference is taken before the pointer is moved into the runtime, which owns the
        // opener from then on. It stays usable while that service is installed.
        auto& ref = *opener;
        rt.setService<UrlOpener>(std::move(opener));
        return ref;
    }
    // The finger stays down until release is called, so a test can look at the pressed state for
    // as many frames as it needs.
    void press(const std::string& name) {
        rt.input().touchDown(0, centre(name));
        frames(1);
    }
    void release() {
        rt.input().touchUp(0);
        frames(1);
    }
    Vec2 centre(const std::string& name) {
        glm::vec4 r = find(name).get<UiRect>()->screenRect();
        // The rectangle holds x, y, width and height, so half the size is added to the corner.
        return {r.x + r.z / 2, r.y + r.w / 2};
    }
    // Measures the placed size, which includes the object's scale, and not the sizeDelta it was
    // given.
    float drawnWidth(const std::string& name) { return placementOf(find(name)).canvasSize().x; }
};

// Every button of the menus presses in the same way.
TEST_F(SmallUiPieces, EveryButtonOfTheShippedMenusCarriesTheEffect) {
    for (int scene : {1, 2}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(rt.loadSceneNow(scene));
        int buttons = 0;
        // The flag includes hidden objects, so buttons on closed panels are checked too.
        for (Button* b : rt.scene().findAll<Button>(true)) {
            ++buttons;
            EXPECT_NE(b->object().get<game::ButtonEffect>(), nullptr) << b->object().path();
        }
        // Without this, a scene in which no buttons were found would pass unnoticed.
        EXPECT_GT(buttons, 5);
    }
}

// With and without a Button beside it (the Button sets the press scale every frame too), and with
// an authored scale that must survive the press.
TEST_F(SmallUiPieces, ButtonEffectPressesTo95PercentOfWhateverScaleItHad) {
    // Here extra is a piece of JSON added to the component list, with its own leading comma, so an
    // empty string leaves the list valid.
    struct Case {
        const char* extra;
        float scale;
    };
    for (Case c : {Case{R"(, {"type": "Button"})", 1.0f}, Case{R"(, {"type": "Button"})", 1.3f}, Case{"", 0.8f}}) {
        SCOPED_TRACE(std::string(c.extra) + " scale " + std::to_string(c.scale));
        std::string s = std::to_string(c.scale);
        load(R"({"name": "UI", "components": [{"type": "Canvas"}], "children": [
            {"name": "Btn", "scale": [)" + s + ", " + s + R"(, 1], "components": [
              {"type": "UiRect", "sizeDelta": [200, 100]}, {"type": "Image"}, {"type": "ButtonEffect"})" +
             c.extra + "]}]}");
        frames(2);
        float rest = drawnWidth("Btn");
        // With a scale of 1.3 the 200 wide button rests at 260 and must be drawn 247 wide while
        // pressed.
        EXPECT_NEAR(rest, 200 * c.scale, 0.01f);
        press("Btn");
        frames(2);
        EXPECT_NEAR(drawnWidth("Btn"), rest * 0.95f, 0.01f);
        release();
        frames(2);
        EXPECT_NEAR(drawnWidth("Btn"), rest, 0.01f);
        // Removed so that the next case's "Btn" is the only one a lookup can find.
        rt.scene().remove(find("UI"));
        frames(1);
    }
}

// Two arrows are Images and the third is a SpriteRenderer, so the light has to colour both kinds.
TEST_F(SmallUiPieces, ArrowLightStepsAlongTheRowEveryQuarterSecondAndWrapsAround) {
    load(R"({"name": "Row", "components": [{"type": "Canvas"},
        {"type": "ArrowAnim", "_color1": "#000000", "_color2": "#ff0000",
         "arrows": [{"ref": "A"}, {"ref": "B"}, {"ref": "C"}]}],
      "children": [{"name": "A", "components": [{"type": "Image"}]},
                   {"name": "B", "components": [{"type": "Image"}]},
                   {"name": "C", "position": [0, 0], "components": [{"type": "SpriteRenderer"}]}]})");
    // The dark colour has no red and the lit one has full red, so the red channel alone tells them
    // apart. Two arrows lit together would show up as two letters.
    auto lit = [&] {
        std::string out;
        if (find("A").get<Image>()->color.r == 1) out += "A";
        if (find("B").get<Image>()->color.r == 1) out += "B";
        if (find("C").get<SpriteRenderer>()->color.r == 1) out += "C";
        return out;
    };
    std::string seen;
    // Eight frames are about 0.13 s, so each sample falls near the middle of a quarter second and
    // rounding at the edges cannot shift the result.
    frames(8); // into the first quarter second
    // Seven samples cover two full rounds of three arrows and the start of a third.
    for (int step = 0; step < 7; ++step) {
        seen += lit() + " ";
        frames(15); // 0.25 s at 60 frames a second
    }
    EXPECT_EQ(seen, "A B C A B C A ");
}

TEST_F(SmallUiPieces, ArrowLightWithoutArrowsRunsNothing) {
    load(R"({"name": "Row", "components": [{"type": "ArrowAnim"}]})");
    // Half a second, long enough for two steps if the effect were running.
    frames(30);
    EXPECT_TRUE(find("Row").activeInHierarchy());
}

TEST_F(SmallUiPieces, VideoHintHidesItsObject) {
    load(R"({"name": "Root", "children": [{"name": "Hint", "components": [{"type": "TextRewVideo"}]}]})");
    frames(1);
    // The handler is called by its name, as a scene would do it, so renaming the method breaks
    // this test.
    find("Hint").sendMessage("HideGO");
    EXPECT_FALSE(find("Hint").activeSelf());
}

TEST_F(SmallUiPieces, LinkAndStoreButtonsOpenTheirAddresses) {
    // Installed before the scene loads, so clicks are recorded and no real program is started.
    RecordingUrlOpener& opener = recordOpens();
    load(R"({"name": "Root", "children": [
        {"name": "Site", "components": [{"type": "LinkButton", "URL": "https://ragride.example.net/?a=1&b=2"}]},
        {"name": "Store", "components": [{"type": "AdsBtn", "appId": "com.example.other_game"}]},
        {"name": "Default", "components": [{"type": "AdsBtn"}]}]})");
    frames(1);
    find("Site").sendMessage("OnClick");
    find("Store").sendMessage("OprnUrl");
    // This button has no appId in the scene, yet it must still open a store page.
    find("Default").sendMessage("OprnUrl");
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://ragride.example.net/?a=1&b=2",
                                                       "market://details?id=com.example.other_game",
                                                       "market://details?id=net.example.ragride.stunts"}));
}

// An "&" would start a second parameter in the store address, so an id holding one is refused,
// logged and never passed to the opener.
TEST_F(SmallUiPieces, StoreButtonWithAnIdThatIsNotAnAppIdOpensNothing) {
    RecordingUrlOpener& opener = recordOpens();
    LogCapture log;
    load(R"({"name": "Store", "components": [{"type": "AdsBtn", "appId": "x&referrer=evil"}]})");
    frames(1);
    find("Store").sendMessage("OprnUrl");
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_TRUE(log.contains("is not an app id"));
}

TEST_F(SmallUiPieces, AFailedOpenShowsOnTheMenuThenGoes) {
    RecordingUrlOpener& opener = recordOpens();
    // Makes the recorder report each open as failed with this reason.
    opener.failWith = "no handler";
    LogCapture log;
    load(R"({"name": "Root", "children": [
        {"name": "Site", "components": [{"type": "LinkButton", "URL": "https://ragride.example.net/"}]},
        {"name": "Note", "components": [{"type": "Text", "text": "placeholder"},
                                        {"type": "OpenFailNote", "showSeconds": 1}]}]})");
    frames(1);
    // The authored text is cleared at the start, so the menu shows no message until something
    // fails.
    EXPECT_EQ(label("Note"), "");
    find("Site").sendMessage("OnClick");
    frames(1);
    EXPECT_EQ(label("Note"), "Could not open https://ragride.example.net/");
    EXPECT_TRUE(log.contains("cannot open \"https://ragride.example.net/\": no handler"));
    // 70 frames are about 1.17 s, just past the note's showSeconds of 1.
    frames(70);
    EXPECT_EQ(label("Note"), "");
}

// No opener is installed here, so this checks what the runtime does by itself: it logs the
// address.
TEST_F(SmallUiPieces, HeadlessRunsOnlySayWhatTheyWouldOpen) {
    LogCapture log;
    load(R"({"name": "Site", "components": [{"type": "LinkButton", "URL": "https://ragride.example.net/"}]})");
    frames(1);
    find("Site").sendMessage("OnClick");
    EXPECT_TRUE(log.contains("would open https://ragride.example.net/"));
}

// Shell characters such as "$(" and ";" are allowed, since the address is not read by a shell. A
// leading dash is refused because a program would take it for an option, and a scheme has to start
// with a letter.
TEST(UrlOpenerAddress, OnlyAddressesWithASchemeAndNoSpacesOrControlsPass) {
    struct Case {
        const char* url;
        bool ok;
    };
    for (Case c : {Case{"https://a.example/x?y=1&z=$(id);w", true}, Case{"market://details?id=a.b", true},
                   Case{"mailto:a@b.example", true}, Case{"", false}, Case{"-https://a.example", false},
                   Case{"--help", false}, Case{"/etc/passwd", false}, Case{"a.example/x", false},
                   Case{"https://a.example/x y", false}, Case{"market://details?id=a\n", false},
                   Case{"1http://a.example", false}}) {
        EXPECT_EQ(UrlOpener::looksLikeAddress(c.url), c.ok) << c.url;
    }
}

// The desktop opener against a stand-in program that writes down its arguments.
class SystemOpener : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/ragride-opener-XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override { std::system(("rm -rf " + dir).c_str()); }
    std::string script(const std::string& name, const std::string& body) {
        std::string path = dir + "/" + name;
        // The temporary stream is closed at the end of this statement, so the script is complete
        // and no longer open for writing when it is run.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        chmod(path.c_str(), 0755);
        return path;
    }
    // Polls until the child has been reaped (or a generous bound passes).
    std::vector<OpenFailure> settle(UrlOpener& opener, const std::string& waitFor = "") {
        std::vector<OpenFailure> all;
        // At most 500 waits of 10 ms, about 5 s, and it ends early on a failure or once the
        // awaited file exists.
        for (int i = 0; i < 500; ++i) {
            for (auto& f : opener.takeFailures()) all.push_back(f);
            bool fileThere = !waitFor.empty() && access(waitFor.c_str(), F_OK) == 0;
            if (!all.empty() || fileThere) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The file can appear before the program has exited, so a short extra wait picks up a
        // failure reported after it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (auto& f : opener.takeFailures()) all.push_back(f);
        return all;
    }
    std::string dir;
};

TEST_F(SystemOpener, PassesTheAddressAsOneArgumentThatNoShellReads) {
    std::string out = dir + "/args";
    std::string marker = dir + "/ran";
    // The script writes to a temporary name and then renames it, so the file that settle waits for
    // never appears half written.
    SystemUrlOpener opener(script("opener", "printf '%s\\n' \"$#\" \"$@\" > " + out + ".tmp; mv " + out +
                                                ".tmp " + out));
    // An address may not contain spaces, so ${IFS} takes their place; a shell reading this text
    // would run touch and create the marker file.
    std::string url = "https://a.example/x?y=1&z=$(touch${IFS}" + marker + ");`touch${IFS}" + marker + "`";
    ASSERT_TRUE(opener.open(url));
    EXPECT_TRUE(settle(opener, out).empty());
    std::ifstream in(out);
    std::stringstream got;
    got << in.rdbuf();
    // The first line is the number of arguments and the second the address, unchanged.
    EXPECT_EQ(got.str(), "1\n" + url + "\n");
    EXPECT_NE(access(marker.c_str(), F_OK), 0) << "the address was run by a shell";
}

TEST_F(SystemOpener, AMissingProgramOrAFailingOneIsReported) {
    SystemUrlOpener missing(dir + "/no-such-opener");
    // A program that cannot be started is known at once, so open itself returns false.
    EXPECT_FALSE(missing.open("https://a.example/"));
    auto failures = missing.takeFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].reason.find("no-such-opener"), std::string::npos);

    SystemUrlOpener failing(script("failing", "exit 3"));
    // Here the program does start, so open succeeds, and the exit code arrives later through
    // takeFailures.
    EXPECT_TRUE(failing.open("market://details?id=a.b"));
    failures = settle(failing);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].url, "market://details?id=a.b");
    EXPECT_NE(failures[0].reason.find("exited with 3"), std::string::npos);

    SystemUrlOpener any(script("never-run", "exit 0"));
    // Refused for its leading dash although the program exists; a refusal is reported as a failure
    // too.
    EXPECT_FALSE(any.open("--version"));
    EXPECT_EQ(any.takeFailures().size(), 1u);
}

} // namespace

namespace {

// A bad content/links.json names itself and the field, and the buttons that read it do nothing.
TEST(LinksFile, ProblemsNameTheFileAndTheField) {
    gametest::registerTypes();
    struct Case {
        // The field expected in the message. It is empty for the array case, where there is no
        // field to name and only the file's path is checked.
        std::string json, field;
    };
    std::vector<Case> cases = {
        {R"({"iconUrl": "file:///etc/hostname", "textUrl": "https://a.example/t", "appId": "a.b"})", "iconUrl"},
        {R"({"iconUrl": "https://a.example/i", "appId": "a.b"})", "textUrl"},
        {R"({"iconUrl": "https://a.example/i", "textUrl": "https://a.example/t", "appId": "a.b&x=1"})", "appId"},
        {R"({"iconUrl": "https://a.example/i", "textUrl": "https://a.example/t", "appId": "a.b",
             "totalTimeoutSeconds": 0})",
         "totalTimeoutSeconds"},
        {R"([1, 2])", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        char pattern[] = "/tmp/ragride-links-XXXXXX";
        std::string dir = mkdtemp(pattern);
        std::ofstream(dir + "/links.json") << c.json;
        RuntimeConfig config;
        // Set before the runtime is built from this configuration.
        config.contentDir = dir;
        Runtime rt(config);
        auto opener = std::make_unique<RecordingUrlOpener>();
        // Taken before the opener is moved away; the list lives inside the opener, which the
        // runtime keeps.
        auto& opened = opener->opened;
        rt.setService<UrlOpener>(std::move(opener));
        // Opened after the runtime is built, so it hears only problems reported from the scene
        // load onwards.
        LogCapture log;
        auto& root = SceneFile::loadText(rt.scene(), R"({"name": "Store", "components": [{"type": "AdsBtn"}]})",
                                         "store.json");
        rt.frame(1.0f / 60);
        // The button has no appId of its own, so it depends on the links file. A fault in any
        // field stops it, even in one it does not use, such as iconUrl.
        root.sendMessage("OprnUrl");
        EXPECT_TRUE(log.contains(dir + "/links.json: " + c.field)) << log.text();
        EXPECT_TRUE(opened.empty());
        // Each case makes its own directory and removes it here.
        std::system(("rm -rf " + dir).c_str());
    }
}

} // namespace
