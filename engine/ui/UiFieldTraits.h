/*
 * Stores enum fields as words: load and save both scan the same table of value and name pairs, one
 * matching by name and the other by value.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Registry.h"

namespace engine {

// Enums that content writes as words ("center", "radial"). Specialise UiEnumNames<E> with the table.
template <class E> struct UiEnumNames;

template <class E> struct UiNamedEnumTraits {
    static void load(const Json& j, E& v, LoadContext& c) {
        std::string known;
        // A value that is not a string skips the search and ends in the same failure, with v left
        // as it was.
        if (j.is_string())
            for (auto& [value, name] : UiEnumNames<E>::table) {
                if (j.get<std::string>() == name) {
                    v = value;
                    return;
                }
            }
        for (auto& [value, name] : UiEnumNames<E>::table)
            known += std::string(known.empty() ? "" : ", ") + name;
        c.fail("expected one of " + known + ", got " +
               (j.is_string() ? "\"" + j.get<std::string>() + "\"" : jsonKind(j)));
    }
    static Json save(const E& v) {
        for (auto& [value, name] : UiEnumNames<E>::table)
            if (value == v) return name;
        // A value the table lacks is written as null, which load refuses.
        return nullptr;
    }
    static void remap(E&, const CopyContext&) {}
};

} // namespace engine
