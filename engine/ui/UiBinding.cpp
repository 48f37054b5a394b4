#include "engine/ui/UiBinding.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

namespace {

bool handles(const Object& target, const std::string& method) {
    if (method == "SetActive" || method == "setActive") return true;
    for (auto& comp : target.components())
        if (comp->type().method(method)) return true;
    return false;
}

} // namespace

void FieldTraits<UiBinding>::load(const Json& j, UiBinding& v, LoadContext& c) {
    if (!j.is_object())
        c.fail("expected {\"target\": {\"ref\": path}, \"method\": name}, got " + jsonKind(j));
    for (auto& [key, value] : j.items())
        if (key != "target" && key != "method" && key != "arg")
            c.fail("unknown key \"" + key + "\" (a binding has target, method and arg)");
    if (!j.contains("target")) c.fail("a binding needs a \"target\"");
    if (!j.contains("method") || !j["method"].is_string() || j["method"].get<std::string>().empty())
        c.fail("a binding needs a \"method\" name");
    FieldTraits<Ref<Object>>::load(j["target"], v.target, c);
    v.method = j["method"].get<std::string>();
    v.arg = {};
    if (j.contains("arg")) FieldTraits<Arg>::load(j["arg"], v.arg, c);

    // Runs after the target's own fixup, which was queued first.
    LoadContext* ctx = &c;
    UiBinding* binding = &v;
    std::string file = c.file, objectPath = c.objectPath, field = c.field;
    c.fixups.push_back([ctx, binding, file, objectPath, field] {
        Object* target = binding->target.get();
        if (!target || handles(*target, binding->method)) return;
        ctx->file = file;
        ctx->objectPath = objectPath;
        ctx->field = field;
        ctx->fail("no component of \"" + target->path() + "\" handles the method \"" + binding->method +
                  "\"");
    });
}

Json FieldTraits<UiBinding>::save(const UiBinding& v) {
    Json out = {{"target", FieldTraits<Ref<Object>>::save(v.target)}, {"method", v.method}};
    if (v.arg.index() != 0) out["arg"] = FieldTraits<Arg>::save(v.arg);
    return out;
}

void fireBindings(const std::vector<UiBinding>& bindings, const Arg& value, const Object& source,
                  const std::string& event) {
    std::vector<UiBinding> snapshot = bindings; // a handler may clear the list
    for (const UiBinding& b : snapshot) {
        Object* target = b.target.get();
        if (!target) {
            logWarn(source.path(), ": ", event, ": the target of \"", b.method, "\" no longer exists");
            continue;
        }
        const Arg& arg = b.arg.index() == 0 ? value : b.arg;
        if (!target->sendMessage(b.method, arg))
            logWarn(source.path(), ": ", event, ": no component of \"", target->path(), "\" handles \"",
                    b.method, "\"");
    }
}

} // namespace engine
