/*
 * Loads the download settings from a JSON file and checks them field by field. loadLinks parses
 * the text and lets Reader fetch the values; a failed check throws a LoadError that names the
 * field, and the one catch at the end logs it. A single bad field therefore rejects the whole
 * file, and no half-filled Links gets out.
 */
#include "game/ui/Links.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/io/SceneFile.h"
#include "engine/platform/Downloads.h"

namespace game {

namespace {

// Holds references to the path and the parsed document, so it must not outlive either.
struct Reader {
    const std::string& file;
    const engine::Json& json;

    // Does not return, which is why the callers can use their iterator right after a failed check
    // without an else.
    [[noreturn]] void fail(const std::string& field, const std::string& why) const {
        throw engine::LoadError(file + ": " + field + ": " + why);
    }
    std::string address(const char* field) const {
        auto it = json.find(field);
        if (it == json.end() || !it->is_string()) fail(field, "missing, or not a string");
        std::string url = it->get<std::string>();
        if (!engine::Downloads::isHttpAddress(url)) fail(field, "\"" + url + "\" is not an http or https address");
        return url;
    }
    template <class T> void positive(const char* field, T& value) const {
        auto it = json.find(field);
        if (it == json.end()) return; // optional: the default stands
        // Zero is refused along with negatives, so a limit cannot be switched off by writing 0.
        if (!it->is_number() || it->template get<double>() <= 0) fail(field, "must be a number above 0");
        value = it->template get<T>();
    }
};

} // namespace

bool looksLikeAppId(const std::string& id) {
    if (id.empty() || id.size() > 255) return false;
    // The character is taken as unsigned because isalnum is undefined for negative values, which
    // bytes above 127 can be in a plain char.
    for (unsigned char c : id)
        if (!std::isalnum(c) && c != '.' && c != '_') return false;
    return true;
}

// Joins the id without escaping, so pass one that looksLikeAppId has accepted.
std::string storeAddress(const std::string& appId) { return "market://details?id=" + appId; }

std::optional<Links> loadLinks(engine::Runtime& runtime) {
    std::string file = runtime.contentPath("links.json");
    try {
        std::ifstream in(file);
        if (!in) throw engine::LoadError(file + ": cannot be read");
        std::stringstream text;
        text << in.rdbuf();
        engine::Json json = engine::SceneFile::parse(text.str(), file);
        if (!json.is_object()) throw engine::LoadError(file + ": expected an object");
        Reader r{file, json};
        Links links;
        links.iconUrl = r.address("iconUrl");
        links.textUrl = r.address("textUrl");
        auto id = json.find("appId");
        // The order matters: presence, then type, then content, each test guarding the next.
        if (id == json.end() || !id->is_string() || !looksLikeAppId(id->get<std::string>()))
            r.fail("appId", "must be an app id (letters, digits, dots, underscores)");
        links.appId = id->get<std::string>();
        r.positive("connectTimeoutSeconds", links.connectTimeoutSeconds);
        r.positive("totalTimeoutSeconds", links.totalTimeoutSeconds);
        r.positive("maxIconBytes", links.maxIconBytes);
        r.positive("maxTextBytes", links.maxTextBytes);
        r.positive("maxIconSide", links.maxIconSide);
        return links;
    } catch (const engine::LoadError& e) {
        engine::logError(e.what());
        return std::nullopt;
    }
}

} // namespace game
