/*
 * Delays loading a template until something asks for it. Reading the JSON just stores the name,
 * the host and the place it was written; get later has the host load it and keeps the root in
 * target_. A plain object reference fills target_ through Ref<Object> instead and never reaches
 * the host.
 */
#include "engine/io/TemplateRef.h"

#include "engine/core/SceneHost.h"

namespace engine {

Object* TemplateRef::get() const {
    if (!target_ && !name_.empty() && host_) {
        try {
            target_ = &host_->templateRoot(name_);
        } catch (const LoadError& e) {
            throw LoadError(where_ + ": template \"" + name_ + "\": " + e.what());
        }
    }
    return target_.get();
}

Object* TemplateRef::tryGet(std::string& error) const {
    try {
        return get();
    } catch (const LoadError& e) {
        error = e.what();
        return nullptr;
    }
}

void FieldTraits<TemplateRef>::load(const Json& j, TemplateRef& v, LoadContext& c) {
    // Cleared first, so an old template name or target cannot survive when the other kind is read.
    v = TemplateRef();
    if (j.is_object() && j.contains("template")) {
        if (!j["template"].is_string()) c.fail("template name must be a string");
        if (!c.host) c.fail("template \"" + j["template"].get<std::string>() + "\" cannot be loaded here");
        v.name_ = j["template"].get<std::string>();
        // Kept now because the load context no longer exists when the template is finally loaded.
        v.where_ = c.where();
        v.host_ = c.host;
        return;
    }
    FieldTraits<Ref<Object>>::load(j, v.target_, c);
}

Json FieldTraits<TemplateRef>::save(const TemplateRef& v) {
    // A template that cannot load points at nothing, as a reference to a removed object does.
    std::string ignored;
    // Saving needs the root's handle, so it loads a template that was not used before.
    Object* target = v.tryGet(ignored);
    return saveRef(target ? target->handle() : Handle{});
}

void FieldTraits<TemplateRef>::remap(TemplateRef& v, const CopyContext& c) {
    // The name, place and host do not point into the copied tree, so the handle is the one part to
    // translate.
    v.target_.setHandle(c.remap(v.target_.handle()));
}

} // namespace engine
