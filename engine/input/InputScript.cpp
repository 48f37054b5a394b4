#include "engine/input/InputScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Registry.h"
#include "engine/input/Input.h"

namespace engine {

InputScript InputScript::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw LoadError(path + ": cannot read the input script");
    std::ostringstream s;
    s << in.rdbuf();
    return parse(s.str(), path);
}

InputScript InputScript::parse(const std::string& text, const std::string& fileName) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string frameText;
        if (!(words >> frameText)) continue;
        auto fail = [&](const std::string& why) {
            throw LoadError(fileName + ": line " + std::to_string(lineNo) + ": " + why);
        };
        Event e;
        e.line = lineNo;
        try {
            size_t used = 0;
            long long f = std::stoll(frameText, &used);
            if (used != frameText.size() || f < 0) fail("expected a frame number, got \"" + frameText + "\"");
            e.frame = uint64_t(f);
        } catch (const std::logic_error&) {
            fail("expected a frame number, got \"" + frameText + "\"");
        }
        if (!(words >> e.action)) fail("missing action after the frame number");
        if (e.action == "press" || e.action == "release" || e.action == "tap" || e.action == "click") {
            if (!(words >> e.name)) fail(e.action + " needs a name");
            std::string rest;
            std::getline(words, rest);
            if (e.action == "click" && !rest.empty()) e.name += rest; // paths may hold spaces
        } else if (e.action == "key") {
            std::string state;
            if (!(words >> e.name >> state) || (state != "down" && state != "up"))
                fail("key needs a key name and down or up");
            e.down = state == "down";
        } else if (e.action == "touch") {
            if (!(words >> e.touchId >> e.touchPhase)) fail("touch needs an id and down, move or up");
            if (e.touchPhase != "down" && e.touchPhase != "move" && e.touchPhase != "up")
                fail("touch phase must be down, move or up");
            if (e.touchPhase != "up" && !(words >> e.position.x >> e.position.y))
                fail("touch " + e.touchPhase + " needs x and y");
        } else if (e.action != "quit") {
            fail("unknown action \"" + e.action + "\"");
        }
        script.events_.push_back(e);
    }
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return script;
}

void InputScript::apply(uint64_t frame, Input& input) {
    for (const std::string& b : tapsToRelease_) input.setHeld(InputSource::Script, b, false);
    tapsToRelease_.clear();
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

bool InputScript::quitRequested(uint64_t frame) const {
    for (const Event& e : events_)
        if (e.action == "quit" && e.frame <= frame) return true;
    return false;
}

uint64_t InputScript::lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

} // namespace engine
