#pragma once
#include <string>
#include <variant>

namespace engine {

// The argument of a message or a bound control: none, int, float, bool or string.
using Arg = std::variant<std::monostate, int, float, bool, std::string>;

int argToInt(const Arg& a);
float argToFloat(const Arg& a);
bool argToBool(const Arg& a);
std::string argToString(const Arg& a);

// A sound clip named in content ({"clip": "boom"}); the audio layer looks it up by name.
struct ClipRef {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const ClipRef&) const = default;
};

} // namespace engine
