#pragma once
#include <string>

#include "engine/core/Runtime.h"

namespace game {

// An advertisement call: "AD" goes to the log first, then the host method; a failing host is dropped.
void callHostWithAd(engine::Runtime& runtime, const std::string& method);

// The points one rewarded video grants.
constexpr int kRewardPoints = 500;

} // namespace game
