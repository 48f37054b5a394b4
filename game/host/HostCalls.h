#pragma once
#include <string>

#include "engine/runtime/Runtime.h"

namespace engine {
class Component;
}

namespace game {

// An advertisement call: "AD" goes to the log first, then the host method; a failing host is dropped.
void callHostWithAd(engine::Runtime& runtime, const std::string& method);

// The points one rewarded video grants.
constexpr int kRewardPoints = 500;

// The host's answer to a notice item's registration. "-1" (exactly) hides the item's object, logging
// its name followed by "隐藏". An empty value is bad host data: logged with the scene file, the object
// and `field` ("EmailManager.setEmail"), and the item stays as it is. True when `value` is to be used.
bool takeNoticeAnswer(engine::Component& item, const std::string& field, const std::string& value);

} // namespace game
