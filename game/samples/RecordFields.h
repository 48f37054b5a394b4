#pragma once
#include <string>

#include "engine/core/Registry.h"

namespace game {

// Content and dump traits for a plain record of fields: the record lists its fields once, as
// `template <class F> static void each(F&& f)` calling f("name", &Record::member) for each.
template <class R> struct RecordFieldTraits {
    static void load(const engine::Json& j, R& v, engine::LoadContext& c) {
        if (!j.is_object()) c.fail("expected an object of fields, got " + engine::jsonKind(j));
        const std::string field = c.field;
        for (auto& item : j.items()) {
            // Named copies, not a structured binding: older compilers cannot capture those in the lambda.
            const std::string& key = item.key();
            const engine::Json& value = item.value();
            c.field = field + "." + key;
            bool known = false;
            R::each([&](const char* name, auto member) {
                if (key != name) return;
                known = true;
                using M = std::remove_reference_t<decltype(v.*member)>;
                engine::FieldTraits<M>::load(value, v.*member, c);
            });
            if (!known) c.fail("unknown field \"" + key + "\"");
        }
        c.field = field;
    }
    static engine::Json save(const R& v) {
        engine::Json out = engine::Json::object();
        R::each([&](const char* name, auto member) {
            using M = std::remove_cv_t<std::remove_reference_t<decltype(v.*member)>>;
            out[name] = engine::FieldTraits<M>::save(v.*member);
        });
        return out;
    }
    static void remap(R&, const engine::CopyContext&) {}
};

} // namespace game
