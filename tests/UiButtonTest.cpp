/*
 * Checks when a Button clicks, what a click calls and how the button looks meanwhile. Clicks come
 * in three ways: from a simulated pointer, from a scripted request that the next frame carries
 * out, and from a direct call of click. They reach listeners added in code and bindings written in
 * the JSON, whose calls land in the list that Recorder::calls returns. The tests compare that list
 * as a whole, so it has to start empty for each new scene.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

using namespace engine;
using uitest::Recorder;
using uitest::UiScene;

namespace {

// Play in the middle of the screen, Quit below it; Panel is switched off by Close.
const char* kMenu = R"({"name": "Menu", "components": [{"type": "Recorder"}], "children": [
  {"name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"name": "Play", "components": [
      {"type": "UiRect", "sizeDelta": [400, 120]}, {"type": "Image", "shape": "rounded"},
      {"type": "Button", "onClick": [{"target": {"ref": ""}, "method": "NewGame", "arg": 3}]}],
     "children": [{"name": "Label", "components": [{"type": "Text", "text": "Play"}]}]},
    {"name": "Quit", "components": [
      {"type": "UiRect", "anchoredPosition": [0, -300], "sizeDelta": [400, 120]}, {"type": "Image"},
      {"type": "Button", "interactable": false, "onClick": [{"target": {"ref": ""}, "method": "Ping"}]}]},
    {"name": "Panel", "children": [
      {"name": "Close", "components": [
        {"type": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [100, 100]},
        {"type": "Image", "shape": "icon-close"},
        {"type": "Button", "onClick": [{"target": {"ref": "UI/Panel"}, "method": "SetActive", "arg": false}]}]}]}
  ]}]})";

TEST(UiButton, ListenersRemovedAllThenAddedAgainFireOnceEach) {
    UiScene ui(kMenu);
    auto& play = ui.get<Button>("UI/Play");
    int a = 0, b = 0;
    play.addListener([&] { ++a; });
    play.addListener([&] { ++b; });
    // This also drops the NewGame binding from the JSON. The two listeners added next are the only
    // ones left, so a count of 2 after one tap would mean that an old one survived.
    play.removeAllListeners();
    play.addListener([&] { ++a; });
    int second = play.addListener([&] { ++b; });
    ui.tap("UI/Play");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(Recorder::calls().empty()) << "remove all takes the content bindings too";

    // Removal goes by the number that addListener returned. The second try finds nothing and
    // returns false, and the listener for a stays in place.
    EXPECT_TRUE(play.removeListener(second));
    EXPECT_FALSE(play.removeListener(second));
    ui.tap("UI/Play");
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

TEST(UiButton, ListenerRemovingOthersWhileFiringIsSafe) {
    UiScene ui(kMenu);
    auto& play = ui.get<Button>("UI/Play");
    int later = 0;
    // Listeners run in the order they were added, so this one goes first and must stop the second
    // within the same click. The record stays empty as well, so the NewGame binding may not run
    // ahead of the listeners.
    play.addListener([&] { play.removeAllListeners(); });
    play.addListener([&] { ++later; });
    ui.tap("UI/Play");
    ui.tap("UI/Play");
    EXPECT_EQ(later, 0);
    EXPECT_TRUE(Recorder::calls().empty());
}

TEST(UiButton, ContentBindingsCallTheTargetsMethodWithTheirArgument) {
    UiScene ui(kMenu);
    ui.tap("UI/Play");
    EXPECT_EQ(Recorder::calls(), std::vector<std::string>{"NewGame(3)"});

    // Close switches off the panel that contains it, so the button becomes inactive during its own
    // click.
    ui.tap("UI/Panel/Close");
    EXPECT_FALSE(ui.at("UI/Panel").activeSelf()) << "the built-in SetActive is bindable";
}

TEST(UiButton, ClickNeedsDownAndUpBothOnTheButton) {
    struct Case {
        const char* name;
        std::vector<const char*> path; // where the pointer goes down, moves, comes up
        int clicks;
    };
    const Case cases[] = {
        {"tap", {"Play"}, 1},
        {"slide off", {"Play", "outside"}, 0},
        {"slide on", {"outside", "Play"}, 0},
        {"slide off and back", {"Play", "outside", "Play"}, 1},
        {"slide to another button", {"Play", "Close"}, 0},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps a press or a count from one path out of the next.
        UiScene ui(kMenu);
        int clicks = 0, closes = 0;
        ui.get<Button>("UI/Play").addListener([&] { ++clicks; });
        ui.get<Button>("UI/Panel/Close").addListener([&] { ++closes; });
        auto where = [&](const std::string& p) {
            // This point is near the bottom left corner of the 960 x 540 screen. Play covers x 380
            // to 580 and y 240 to 300, Quit lies 150 pixels lower and Close sits in the top right
            // corner, so none of them is hit.
            if (p == "outside") return Vec2(20, 520);
            return ui.centreOf(p == "Close" ? "UI/Panel/Close" : "UI/" + p);
        };
        ui.down(where(c.path.front()));
        // The first point is the press and the rest are moves, so the release happens at the last
        // point. A path with one point is a plain tap.
        for (size_t i = 1; i < c.path.size(); ++i) ui.move(where(c.path[i]));
        ui.up();
        EXPECT_EQ(clicks, c.clicks) << c.name;
        // No case may click Close, not even the one that releases on it, because the press began
        // on Play.
        EXPECT_EQ(closes, 0) << c.name;
    }
}

TEST(UiButton, NotInteractableIgnoresTapsUntilSwitchedBack) {
    UiScene ui(kMenu);
    auto& quit = ui.get<Button>("UI/Quit");
    ui.tap("UI/Quit");
    // A direct click is refused too and reports it by returning false, so the check does not
    // depend on the pointer.
    EXPECT_FALSE(quit.click());
    EXPECT_TRUE(Recorder::calls().empty());
    EXPECT_EQ(ui.get<Image>("UI/Quit").tint(), quit.disabledColor);

    quit.setInteractable(true);
    ui.tap("UI/Quit");
    EXPECT_EQ(Recorder::calls(), std::vector<std::string>{"Ping()"});
}

TEST(UiButton, PressedLooksDarkerAndSmallerUntilReleased) {
    UiScene ui(kMenu);
    ui.frame();
    auto& play = ui.get<Button>("UI/Play");
    auto& image = ui.get<Image>("UI/Play");
    float width = ui.get<UiRect>("UI/Play").screenRect().z;
    EXPECT_FLOAT_EQ(width, 200) << "400 canvas units on a 960 px screen";

    ui.down(ui.centreOf("UI/Play"));
    EXPECT_TRUE(play.pressed());
    EXPECT_EQ(image.tint(), play.pressedColor);
    // The pressed scale is part of screenRect, so the measured width shrinks with the picture and
    // must return to exactly the first width after the release.
    EXPECT_FLOAT_EQ(ui.get<UiRect>("UI/Play").screenRect().z, width * play.pressedScale);

    ui.up();
    EXPECT_EQ(image.tint(), play.normalColor);
    EXPECT_FLOAT_EQ(ui.get<UiRect>("UI/Play").screenRect().z, width);

    ui.down(ui.centreOf("UI/Play"));
    ui.rt.input().clear(); // focus lost: the touch vanishes without coming up
    ui.frame();
    EXPECT_FALSE(play.pressed());
    // The one recorded call comes from the full press and release further up. The press that was
    // cleared adds none.
    EXPECT_EQ(Recorder::calls().size(), 1u) << "a cancelled press does not click";
}

TEST(UiButton, ScriptedClicksFindButtonsByPathOrName) {
    UiScene ui(kMenu);
    ui.rt.input().requestClick("Menu/UI/Play");
    // requestClick only queues the click; the frame carries it out. Each result is therefore read
    // after a frame.
    ui.frame();
    EXPECT_EQ(Recorder::calls(), std::vector<std::string>{"NewGame(3)"});
    ui.rt.input().requestClick("UI/Play"); // a path from below the root
    ui.frame();
    ui.rt.input().requestClick("Close");
    ui.frame();
    EXPECT_FALSE(ui.at("UI/Panel").activeSelf());

    LogCapture log;
    // All four requests wait for the same frame, and each failure must log its own message. Close
    // is found but refused, since its panel was switched off just before.
    for (const char* target : {"Menu/UI/Quit", "Settings", "Close", "I/Play"})
        ui.rt.input().requestClick(target);
    ui.frame();
    EXPECT_TRUE(log.contains("scripted click \"Menu/UI/Quit\": button Menu/UI/Quit is not interactable"));
    EXPECT_TRUE(log.contains("scripted click \"Settings\": no button has that path or name"));
    EXPECT_TRUE(log.contains("scripted click \"Close\": button Menu/UI/Panel/Close is not active"));
    EXPECT_TRUE(log.contains("scripted click \"I/Play\": no button")) << "paths match whole names only";
    // Both calls are NewGame, one for each path to Play. SetActive on the panel is not recorded,
    // and the four failed requests add nothing.
    EXPECT_EQ(Recorder::calls().size(), 2u);
}

TEST(UiButton, BindingErrorsNameFileObjectAndField) {
    struct Case {
        const char* binding;
        const char* error;
    };
    // The last case names a method that Recorder on R does handle, but narrows the binding to
    // Button. R has no Button, so loading must fail rather than fall back to Recorder.
    const Case cases[] = {
        {R"({"target": {"ref": ""}, "method": "Nope"})",
         "ui.json: R/B: Button.onClick[0]: no component of \"R\" handles the method \"Nope\""},
        {R"({"target": {"ref": "X"}, "method": "Ping"})",
         "ui.json: R/B: Button.onClick[0]: unresolved reference \"X\": no such object in this file"},
        {R"({"target": {"ref": ""}})", "ui.json: R/B: Button.onClick[0]: a binding needs a \"method\" name"},
        {R"({"target": {"ref": ""}, "method": "Ping", "args": 1})",
         "ui.json: R/B: Button.onClick[0]: unknown key \"args\" (a binding has target, method, arg and "
         "component)"},
        {R"({"target": {"ref": ""}, "method": "Ping", "component": "Button"})",
         "ui.json: R/B: Button.onClick[0]: no Button of \"R\" handles the method \"Ping\""},
    };
    for (const Case& c : cases) {
        // R carries the Recorder and its child B the button, so the messages name B as the place
        // of the error and R as the target.
        std::string json = std::string(R"({"name": "R", "components": [{"type": "Recorder"}], "children": [
            {"name": "B", "components": [{"type": "Button", "onClick": [)") +
                           c.binding + "]}]}]}";
        try {
            UiScene ui(json);
            ADD_FAILURE() << "expected a load error for " << c.binding;
        } catch (const LoadError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

// Shares the method name "Ping" with Recorder.
class PingEcho : public Component {
  public:
    // Registers the method under the name that a binding in the JSON looks up.
    static void fields(FieldList<PingEcho>& f) { f.method("Ping", &PingEcho::Ping); }
    // Writes to the same list as Recorder, so the order of calls across both components can be
    // compared.
    void Ping() { Recorder::calls().push_back("PingEcho.Ping()"); }
};

TEST(UiButton, ABindingNamingAComponentTypeReachesOnlyThatType) {
    // The type must be registered before a scene is loaded, because the JSON refers to it by name.
    Registry::global().add<PingEcho>("PingEcho");
    for (bool narrowed : {true, false}) {
        std::string binding = narrowed
                                  ? R"({"target": {"ref": ""}, "method": "Ping", "component": "Recorder"})"
                                  : R"({"target": {"ref": ""}, "method": "Ping"})";
        UiScene ui(R"({"name": "R", "components": [{"type": "PingEcho"}, {"type": "Recorder"}], "children": [
            {"name": "B", "components": [{"type": "Button", "onClick": [)" +
                   binding + "]}]}]}");
        ui.get<Button>("B").click();
        std::vector<std::string> expected = {"Ping()"};
        // Without a component name every component of R that handles Ping is called, in the order
        // of the JSON, where PingEcho stands first.
        if (!narrowed) expected.insert(expected.begin(), "PingEcho.Ping()");
        EXPECT_EQ(Recorder::calls(), expected);
    }
}

TEST(UiButton, CopiedButtonsBindToTheCopiedTarget) {
    UiScene ui(kMenu);
    Object& copy = ui.rt.scene().copy(ui.root());
    // The reference inside the copy has to point to the copy's own Panel. If it still led to the
    // original, the two expectations below would come out the other way round.
    copy.findChild("UI/Panel/Close")->get<Button>()->click();
    EXPECT_FALSE(copy.findChild("UI/Panel")->activeSelf());
    EXPECT_TRUE(ui.at("UI/Panel").activeSelf());
}

} // namespace
