#pragma once
#include <optional>
#include <string>

#include "engine/runtime/Runtime.h"

namespace game {

// content/links.json: where the promoted app's icon and store id are fetched from, the id the ads
// button opens, and the limits the downloads run under.
struct Links {
    std::string iconUrl;
    std::string textUrl;
    std::string appId;
    float connectTimeoutSeconds = 5;
    float totalTimeoutSeconds = 15;
    int maxIconBytes = 256 * 1024;
    int maxTextBytes = 256;
    int maxIconSide = 1024;
};

// Reads and checks the file; on any problem logs "<file>: <field>: what is wrong" and returns nothing.
std::optional<Links> loadLinks(engine::Runtime& runtime);

// Letters, digits, dots and underscores only, so an id can never change what a store address means.
bool looksLikeAppId(const std::string& id);
std::string storeAddress(const std::string& appId);

} // namespace game
