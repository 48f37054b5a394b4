/*
 * Converts a message argument to the type its receiver wants by testing which alternative it
 * holds. An argument of none gives 0, false or an empty string.
 */
#include "engine/core/Value.h"

#include <cstdlib>
#include <sstream>

namespace engine {

int argToInt(const Arg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = std::get_if<float>(&a)) return int(*f);
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
    // Reads a leading number and ignores the rest: "12px" gives 12, "boom" gives 0.
    if (auto* s = std::get_if<std::string>(&a)) return std::atoi(s->c_str());
    return 0;
}

float argToFloat(const Arg& a) {
    if (auto* i = std::get_if<int>(&a)) return float(*i);
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1.0f : 0.0f;
    if (auto* s = std::get_if<std::string>(&a)) return float(std::atof(s->c_str()));
    return 0;
}

bool argToBool(const Arg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i != 0;
    if (auto* f = std::get_if<float>(&a)) return *f != 0;
    if (auto* b = std::get_if<bool>(&a)) return *b;
    // Exact match only, so "True" and "2" are false although the int 2 is true.
    if (auto* s = std::get_if<std::string>(&a)) return *s == "true" || *s == "1";
    return false;
}

std::string argToString(const Arg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&a)) {
        std::ostringstream o;
        // The stream writes 0.5 as "0.5", where std::to_string would give "0.500000".
        o << *f;
        return o.str();
    }
    if (auto* b = std::get_if<bool>(&a)) return *b ? "true" : "false";
    return "";
}

} // namespace engine
