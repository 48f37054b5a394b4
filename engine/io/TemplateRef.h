#pragma once
#include <string>

#include "engine/core/Registry.h"

namespace engine {

// An object field that may name a template ({"template": "levels/level1"}) without loading it: the
// template is read on first use, so a list of every level costs one level's load. {"ref": path} (an
// object of the same file) works as for Ref<Object>.
class TemplateRef {
  public:
    TemplateRef() = default;
    explicit TemplateRef(Object* target) : target_(target) {}
    // Names a template or an object (the target itself may still fail to load).
    bool isSet() const { return !name_.empty() || bool(target_); }
    // Loads the template on first call; throws LoadError naming where the reference was written.
    Object* get() const;
    // As get(), for callers that cannot unwind (scene hooks): null, with the reason in `error`.
    Object* tryGet(std::string& error) const;
    Object* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

  private:
    friend struct FieldTraits<TemplateRef>;
    std::string name_;  // the template, empty for an object reference
    std::string where_; // file: object path: field, for messages
    // The program the scene belongs to; it owns the scenes, so it outlives every value in them.
    SceneHost* host_ = nullptr;
    mutable Ref<Object> target_;
};

template <> struct FieldTraits<TemplateRef> {
    static void load(const Json& j, TemplateRef& v, LoadContext& c);
    // As a Ref<Object> is written: {"ref": the template root's path}.
    static Json save(const TemplateRef& v);
    static void remap(TemplateRef& v, const CopyContext& c);
};

} // namespace engine
