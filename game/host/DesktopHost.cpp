/*
 * Reads the simulated host's settings and plays them out. A call enters through onCall, which
 * posts an answer at once, opens a page or starts the video clock; update runs that clock down and
 * posts the reward answer. At most one video and one page are held at a time, each as the name of
 * the method that opened it, with an empty string for none. Those names are set only after a
 * successful lookup in settings_, so the later at() calls find their entry.
 */
#include "game/host/DesktopHost.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/io/SceneFile.h"

namespace game {

DesktopHost::Settings DesktopHost::parseSettings(const engine::Json& json, const std::string& file) {
    // Throws, so the code after a failed check never runs and can rely on the type just tested.
    auto fail = [&](const std::string& where, const std::string& what) {
        throw engine::LoadError(file + ": " + where + ": " + what);
    };
    Settings s;
    if (!json.is_object()) fail("(root)", "expected an object");
    if (json.contains("videoSeconds")) {
        // Zero is accepted: such a video ends at the next update. The type test stands first, so a
        // non-number is never read as a float.
        if (!json["videoSeconds"].is_number() || json["videoSeconds"].get<float>() < 0)
            fail("videoSeconds", "expected a number of seconds, 0 or more");
        s.videoSeconds = json["videoSeconds"].get<float>();
    }
    if (json.contains("videos")) {
        if (!json["videos"].is_object()) fail("videos", "expected an object of host method -> answer");
        for (auto& [method, answer] : json["videos"].items()) {
            const std::string where = "videos/" + method;
            // The tests run left to right, so an entry is asked for its keys only once it is known
            // to be an object.
            if (!answer.is_object() || !answer.contains("object") || !answer["object"].is_string() ||
                !answer.contains("method") || !answer["method"].is_string())
                fail(where, "expected {\"object\": name, \"method\": callback}");
            s.videos[method] = {answer["object"].get<std::string>(), answer["method"].get<std::string>()};
        }
    }
    if (json.contains("notices")) {
        if (!json["notices"].is_object())
            fail("notices", "expected an object of registering method -> answer");
        for (auto& [method, answer] : json["notices"].items()) {
            if (!answer.is_string())
                fail("notices/" + method, "expected the answer as a string (\"-1\" hides the item)");
            s.notices[method] = answer.get<std::string>();
        }
    }
    if (json.contains("pages")) {
        if (!json["pages"].is_object()) fail("pages", "expected an object of click method -> page");
        for (auto& [method, page] : json["pages"].items()) {
            const std::string where = "pages/" + method;
            if (!page.is_object() || !page.contains("title") || !page["title"].is_string() ||
                !page.contains("text") || !page["text"].is_string())
                fail(where, "expected {\"title\": text, \"text\": text}");
            s.pages[method] = {page["title"].get<std::string>(), page["text"].get<std::string>()};
        }
    }
    return s;
}

DesktopHost::Settings DesktopHost::loadSettings(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw engine::LoadError(path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return parseSettings(engine::SceneFile::parse(text.str(), path), path);
}

std::unique_ptr<DesktopHost> DesktopHost::fromFile(const std::string& path) {
    try {
        return std::make_unique<DesktopHost>(loadSettings(path));
    } catch (const engine::LoadError& e) {
        // Only LoadError ends here. The default Settings have empty maps, so onCall then logs
        // calls and does nothing more.
        engine::logError(e.what(), "; rewarded videos and notice items stay unanswered");
        return std::make_unique<DesktopHost>(Settings{});
    }
}

std::unique_ptr<DesktopHost> DesktopHost::fromContent(const engine::Runtime& runtime) {
    return fromFile(runtime.contentPath("host.json"));
}

void DesktopHost::closePage() {
    // Closing with no page open does nothing, not even a log line, so repeated calls are harmless.
    if (page_.empty()) return;
    engine::logInfo("host: page ", page_, " closed");
    page_.clear();
}

void DesktopHost::onCall(const std::string& method, const std::vector<std::string>& args) {
    std::string line = "host: " + method;
    for (auto& a : args) line += " \"" + a + "\"";
    engine::logInfo(line);
    // Takes the object name and callback from the registration itself. With a notice SetEmail ->
    // "help", the call SetEmail("Mail", "setEmail", "-1") posts "help" to Mail.setEmail; the third
    // argument is logged but not used. With another argument count the call falls through to the
    // pages and videos.
    if (auto it = settings_.notices.find(method); it != settings_.notices.end() && args.size() == 3) {
        engine::logInfo("host: answering ", args[0], ".", args[1], " \"", it->second, "\"");
        post({args[0], args[1], it->second});
        return;
    }
    if (settings_.pages.count(method)) {
        // A page already on show is simply replaced.
        page_ = method;
        engine::logInfo("host: page ", method, " shows");
        return;
    }
    if (!settings_.videos.count(method)) return;
    // A request during a video is dropped, not queued, and gets no answer of its own, even when it
    // names the same method.
    if (!playing_.empty()) {
        engine::logInfo("host: ", method, " ignored, the ", playing_, " video is still playing");
        return;
    }
    // Must be set before videoSecondsLeft is asked below, which returns 0 while playing_ is empty.
    playing_ = method;
    left_ = settings_.videoSeconds;
    shownSecond_ = videoSecondsLeft();
    engine::logInfo("host: video ", playing_, " plays, ", shownSecond_, " s");
}

// Rounds up, so 2.1 s left counts as 3 and 0 is not shown while time remains.
int DesktopHost::videoSecondsLeft() const { return playing_.empty() ? 0 : int(std::ceil(left_)); }

void DesktopHost::update(float realDeltaTime) {
    if (playing_.empty()) return;
    left_ -= realDeltaTime;
    if (left_ > 0) {
        // Logs only when the whole second changes: going from 2.1 to 1.9 turns 3 into 2 and writes
        // one line, while the frames between stay silent.
        if (int s = videoSecondsLeft(); s != shownSecond_) {
            shownSecond_ = s;
            engine::logInfo("host: video ", playing_, " ", s, " s");
        }
        return;
    }
    // The reference points into settings_, not at playing_, which serves as the key here and is
    // cleared once the answer is posted.
    const Answer& answer = settings_.videos.at(playing_);
    engine::logInfo("host: video ", playing_, " watched; answering ", answer.object, ".", answer.method);
    post({answer.object, answer.method, ""});
    playing_.clear();
}

} // namespace game
