/*
 * Loads, checks, saves and fires the listeners that content attaches to UI events. Loading reads
 * the keys at once but queues the check that the target handles the method, because the reference
 * is resolved later. Firing works on a copy of the list, sends each message to the whole object or
 * to one component type, and logs a warning when the target is gone or nothing handles it.
 */
#include "engine/ui/UiBinding.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

namespace {

bool handles(const Object& target, const std::string& method, const std::string& component) {
    // SetActive belongs to the object itself, so no component needs to register it. Once a
    // component type is named, that type must have the method.
    if (component.empty() && (method == "SetActive" || method == "setActive")) return true;
    for (auto& comp : target.components())
        if ((component.empty() || comp->typeName() == component) && comp->type().method(method)) return true;
    return false;
}

// Object::sendMessage, narrowed to one component type.
bool sendToComponents(Object& target, const std::string& component, const std::string& method,
                      const Arg& arg) {
    // Receivers are gathered as references before any call, since a handler may add or destroy
    // components. One destroyed before its turn resolves to null and is skipped.
    std::vector<Ref<Component>> receivers;
    for (auto& comp : target.components())
        if (comp->typeName() == component && comp->type().method(method)) receivers.emplace_back(comp.get());
    for (Ref<Component>& receiver : receivers)
        if (Component* c = receiver.get()) (*c->type().method(method))(*c, arg);
    // True if a receiver was found, even if it was destroyed before its turn.
    return !receivers.empty();
}

} // namespace

void FieldTraits<UiBinding>::load(const Json& j, UiBinding& v, LoadContext& c) {
    if (!j.is_object())
        c.fail("expected {\"target\": {\"ref\": path}, \"method\": name}, got " + jsonKind(j));
    for (auto& [key, value] : j.items())
        if (key != "target" && key != "method" && key != "arg" && key != "component")
            c.fail("unknown key \"" + key + "\" (a binding has target, method, arg and component)");
    if (!j.contains("target")) c.fail("a binding needs a \"target\"");
    if (!j.contains("method") || !j["method"].is_string() || j["method"].get<std::string>().empty())
        c.fail("a binding needs a \"method\" name");
    FieldTraits<Ref<Object>>::load(j["target"], v.target, c);
    v.method = j["method"].get<std::string>();
    // The argument and component are reset first, so loading over an existing binding does not
    // keep old values for absent keys.
    v.arg = {};
    if (j.contains("arg")) FieldTraits<Arg>::load(j["arg"], v.arg, c);
    v.component.clear();
    if (j.contains("component")) FieldTraits<std::string>::load(j["component"], v.component, c);

    // Runs after the target's own fixup, which was queued first.
    LoadContext* ctx = &c;
    // The fixup keeps raw pointers, so the binding and the context must stay at the same addresses
    // until it has run. The location strings are copied because the context's own fields may have
    // moved on by then.
    UiBinding* binding = &v;
    std::string file = c.file, objectPath = c.objectPath, field = c.field;
    c.fixups.push_back([ctx, binding, file, objectPath, field] {
        Object* target = binding->target.get();
        // A target that did not resolve is passed over here; only a method that nobody handles is
        // reported.
        if (!target || handles(*target, binding->method, binding->component)) return;
        // Puts back the location of this binding, so the failure is reported against it.
        ctx->file = file;
        ctx->objectPath = objectPath;
        ctx->field = field;
        std::string who = binding->component.empty() ? "no component" : "no " + binding->component;
        ctx->fail(who + " of \"" + target->path() + "\" handles the method \"" + binding->method + "\"");
    });
}

Json FieldTraits<UiBinding>::save(const UiBinding& v) {
    Json out = {{"target", FieldTraits<Ref<Object>>::save(v.target)}, {"method", v.method}};
    // Index 0 is the unset argument; leaving it out keeps "use the event's value" distinct from an
    // explicit one.
    if (v.arg.index() != 0) out["arg"] = FieldTraits<Arg>::save(v.arg);
    if (!v.component.empty()) out["component"] = v.component;
    return out;
}

void fireBindings(const std::vector<UiBinding>& bindings, const Arg& value, const Object& source,
                  const std::string& event) {
    std::vector<UiBinding> snapshot = bindings; // a handler may clear the list
    for (const UiBinding& b : snapshot) {
        // Resolved at each turn, as an earlier handler in this loop may have destroyed the object.
        Object* target = b.target.get();
        if (!target) {
            logWarn(source.path(), ": ", event, ": the target of \"", b.method, "\" no longer exists");
            continue;
        }
        // A slider moved to 0.5 sends 0.5 through a binding without an argument, while a binding
        // with the argument 3 sends 3 whatever the value.
        const Arg& arg = b.arg.index() == 0 ? value : b.arg;
        bool handled = b.component.empty() ? target->sendMessage(b.method, arg)
                                           : sendToComponents(*target, b.component, b.method, arg);
        if (!handled)
            logWarn(source.path(), ": ", event, ": no component of \"", target->path(), "\" handles \"",
                    b.method, "\"");
    }
}

} // namespace engine
