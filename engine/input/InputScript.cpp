/*
 * Turns a text of frame-stamped events into input calls, so a run can be driven from a file. load
 * reads the text and hands it to parse, which checks it line by line, throws LoadError at the
 * first bad line and sorts the events by frame. apply then walks the sorted list with a cursor
 * that only moves forward, so frames have to be passed in rising order. A quit event changes
 * nothing in apply; the caller learns of it by asking quitRequested.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Registry.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// The virtual buttons the game reads; a misspelt one would press nothing.
bool knownButton(const std::string& n) {
    for (const char* b : {"Jump", "Brake", "Boom", "Turn", "Create", "Fire1"})
        if (n == b) return true;
    return false;
}

// Key names as the window reports them: letters, digits, F1 to F12 and the named keys the game binds.
bool knownKey(const std::string& n) {
    // Single characters are settled here, so "F" is the letter key and the function-key branch
    // below has at least one character after the F. Lower-case letters are refused.
    if (n.size() == 1) return std::isupper(static_cast<unsigned char>(n[0])) || std::isdigit(static_cast<unsigned char>(n[0]));
    // At most two digits follow, so f cannot overflow: "F12" gives 1, then 12 and passes, while
    // "F13" gives 13 and is refused.
    if (n.size() <= 3 && n[0] == 'F') {
        int f = 0;
        for (size_t i = 1; i < n.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(n[i]))) return false;
            f = f * 10 + (n[i] - '0');
        }
        return f >= 1 && f <= 12;
    }
    for (const char* k : {"Escape", "Left", "Right", "Up", "Down", "Space", "Return", "Tab", "Backspace",
                          "LeftCtrl", "RightCtrl"})
        if (n == k) return true;
    return false;
}

} // namespace

InputScript InputScript::load(const std::string& path) {
    std::error_code ec;
    // Tested first because a folder can open as a stream on some platforms and fail only when
    // read. With the error code a missing path does not throw here; it falls through to the open
    // check.
    if (std::filesystem::is_directory(path, ec)) throw LoadError(path + ": is a folder, not an input script");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError(path + ": cannot read the input script");
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) throw LoadError(path + ": cannot read the input script");
    return parse(s.str(), path);
}

InputScript InputScript::parse(const std::string& text, const std::string& fileName) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the one in a text editor.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back(); // files written on Windows
        // Cuts at the first # wherever it stands, so a click path cannot contain one.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string frameText;
        if (!(words >> frameText)) continue;
        // Leaves parse by throwing, so the code after a failed check can rely on the value it
        // tested.
        auto fail = [&](const std::string& why) {
            throw LoadError(fileName + ": line " + std::to_string(lineNo) + ": " + why);
        };
        Event e;
        e.line = lineNo;
        try {
            size_t used = 0;
            // Read as signed so that "-5" shows up as negative instead of wrapping to a huge
            // frame. For "12abc" used is 2 of 5 characters, which fails too; text without a number
            // or too large for long long throws a logic_error, caught below.
            long long f = std::stoll(frameText, &used);
            if (used != frameText.size() || f < 0) fail("expected a frame number, got \"" + frameText + "\"");
            e.frame = uint64_t(f);
        } catch (const std::logic_error&) {
            fail("expected a frame number, got \"" + frameText + "\"");
        }
        if (!(words >> e.action)) fail("missing action after the frame number");
        if (e.action == "press" || e.action == "release" || e.action == "tap") {
            if (!(words >> e.name)) fail(e.action + " needs a button name");
            if (!knownButton(e.name))
                fail("unknown button \"" + e.name + "\" (Jump, Brake, Boom, Turn, Create or Fire1)");
        } else if (e.action == "click") {
            // For "Menu/Play Button" the first read takes "Menu/Play" and the rest of the line
            // adds " Button", so inner spaces survive unchanged. This uses up the line, leaving
            // nothing for the check for extra words.
            if (!(words >> e.name)) fail("click needs an object path");
            std::string rest;
            std::getline(words, rest);
            e.name += rest; // paths may hold spaces
            while (!e.name.empty() && std::isspace(static_cast<unsigned char>(e.name.back()))) e.name.pop_back();
        } else if (e.action == "key") {
            std::string state;
            if (!(words >> e.name >> state) || (state != "down" && state != "up"))
                fail("key needs a key name and down or up");
            if (!knownKey(e.name)) fail("unknown key \"" + e.name + "\"");
            e.down = state == "down";
        } else if (e.action == "touch") {
            if (!(words >> e.touchId >> e.touchPhase)) fail("touch needs an id and down, move or up");
            if (e.touchPhase != "down" && e.touchPhase != "move" && e.touchPhase != "up")
                fail("touch phase must be down, move or up");
            // An "up" takes no position, so "touch 1 up 5 5" is refused further down for its extra
            // "5".
            if (e.touchPhase != "up" && !(words >> e.position.x >> e.position.y))
                fail("touch " + e.touchPhase + " needs x and y");
            if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y) || std::fabs(e.position.x) > 1e6f ||
                std::fabs(e.position.y) > 1e6f)
                fail("touch position must be finite and within 1e6");
        } else if (e.action != "quit") {
            fail("unknown action \"" + e.action + "\"");
        }
        if (std::string extra; words >> extra) fail("unexpected \"" + extra + "\" after the " + e.action + " event");
        script.events_.push_back(e);
    }
    // Lines may come in any order in the file. Stability keeps events of one frame in file order:
    // a press and then a release of Jump at frame 10 must not swap, or the button would stay held.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    for (const Event& e : script.events_)
        if (e.action == "quit") {
            script.quitFrame_ = e.frame; // sorted: the first is the earliest
            break;
        }
    return script;
}

void InputScript::apply(uint64_t frame, Input& input) {
    // Taps end before new events are applied, so a tap is held from one call to the next. A button
    // tapped again in the next frame is let go and then pressed anew.
    for (const std::string& b : tapsToRelease_) input.setHeld(InputSource::Script, b, false);
    tapsToRelease_.clear();
    // Takes earlier frames too, so if the caller skips from frame 4 to 7, the events of 5 and 6
    // are applied late rather than lost.
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        const Event& e = events_[next_++];
        if (e.action == "press")
            input.setHeld(InputSource::Script, e.name, true);
        else if (e.action == "release")
            input.setHeld(InputSource::Script, e.name, false);
        else if (e.action == "tap") {
            input.setHeld(InputSource::Script, e.name, true);
            tapsToRelease_.push_back(e.name);
        } else if (e.action == "key")
            input.setKey(e.name, e.down);
        else if (e.action == "click")
            input.requestClick(e.name);
        else if (e.action == "touch") {
            if (e.touchPhase == "down")
                input.touchDown(e.touchId, e.position);
            else if (e.touchPhase == "move")
                input.touchMove(e.touchId, e.position);
            else
                input.touchUp(e.touchId);
        }
    }
}

// Stays true from the quit frame on, so a caller that misses the exact frame still sees it.
bool InputScript::quitRequested(uint64_t frame) const { return quitFrame_ && *quitFrame_ <= frame; }

// The list is sorted, so the last event has the highest frame. An empty script gives 0, the same
// as one whose events are all at frame 0.
uint64_t InputScript::lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

} // namespace engine
