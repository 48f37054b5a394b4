#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Value.h"

namespace engine {

class Scene;
struct TypeInfo;

// A node of the scene tree. Owned by its scene; hold it as Ref<Object> across calls.
class Object {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    bool compareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs onEnable/onDisable (and a first onCreate) across the subtree whose activity changes.
    void setActive(bool on);
    // Removal is pending (remove() was called); the object still exists until the end of the frame.
    bool removalPending() const { return removalPending_; }

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }
    Handle handle() const { return handle_; }

    Object* parent() const { return parent_; }
    Object& root();
    const std::vector<Object*>& children() const { return children_; }
    // Keeps the world pose when keepWorld is set.
    void setParent(Object* newParent, bool keepWorld = true);
    bool isDescendantOf(const Object& other) const;
    // Counters that move on whenever some object's parent (tree) or layer changes, so a system that
    // keeps state derived from them (physics) can tell at once that nothing changed.
    static uint64_t treeStamp();
    static uint64_t layerStamp();
    // Slash-separated names below this object ("Body/FrontWheel").
    Object* findChild(const std::string& path) const;
    // Names from the root, slash-separated.
    std::string path() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Hooks run now when the scene is live and not building a tree; otherwise when the tree is finished.
    Component& addComponent(const TypeInfo& type);
    template <class T> T& add();

    template <class T> T* get() const;
    template <class T> std::vector<T*> getAll() const;
    // Depth-first, self first; inactive objects only when asked.
    template <class T> T* getInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getAllInChildren(bool includeInactive = false) const;
    template <class T> T* getInParent() const;

    // Calls the named handler on every component of this object whose type registers it.
    bool sendMessage(const std::string& method, const Arg& arg = {});

  private:
    friend class Scene;
    Object(Scene& scene, std::string name);
    void refreshActive(bool parentActive);
    template <class T> void collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Scene* scene_;
    Handle handle_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool removalPending_ = false;
    bool destroyed_ = false;
    uint64_t sequence_ = 0;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
};

template <class T> T* Object::get() const {
    for (auto& c : components_)
        if (!c->destroyPending_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> Object::getAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroyPending_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T> void Object::collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_) {
        if (c->destroyPending_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (Object* child : children_) {
        child->collect(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T> T* Object::getInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collect(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T> std::vector<T*> Object::getAllInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collect(out, includeInactive, false);
    return out;
}

template <class T> T* Object::getInParent() const {
    for (const Object* o = this; o; o = o->parent_)
        if (auto* t = o->get<T>()) return t;
    return nullptr;
}

// Inline: the frame loop asks this of every component every step.
inline bool Component::isActiveAndEnabled() const {
    return enabled_ && created_ && !destroyPending_ && object_->activeInHierarchy();
}

template <class T> T* Component::get() const { return object_->get<T>(); }
template <class T> T* Component::getInChildren(bool includeInactive) const {
    return object_->getInChildren<T>(includeInactive);
}

} // namespace engine
