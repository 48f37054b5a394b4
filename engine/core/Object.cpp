/*
 * Maintains the scene tree's links and the activity flag derived from them. activeInHierarchy_
 * caches whether an object and all its ancestors are active, so a change to activeSelf_ or parent_
 * must be followed by refreshActive over the subtree. Components are owned by their object, while
 * parent and child links are plain pointers. Hooks can call back into the tree, so the loops that
 * run them work from a collected list or by index.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"

namespace engine {

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    handle_ = HandleTable::acquire(this);
}

// Handles still held elsewhere read as missing from here on.
Object::~Object() { HandleTable::release(handle_); }

Object& Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

// An object counts as its own descendant.
bool Object::isDescendantOf(const Object& other) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == &other) return true;
    return false;
}

void Object::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    bool parentActive = !parent_ || parent_->activeInHierarchy_;
    bool was = activeInHierarchy_;
    refreshActive(parentActive);
    // Under an inactive parent only activeSelf_ changes, so no hook is due.
    if (was == activeInHierarchy_ || scene_->dormant()) return;
    // Hooks after every flag is settled, parents before children.
    std::vector<Object*> changed;
    // The list is complete before the first hook runs, so a hook that changes the tree cannot
    // disturb the walk.
    std::vector<Object*> stack{this};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        changed.push_back(o);
        // Pushed in reverse so that the first child is popped first. A child that is itself
        // switched off stays inactive either way, so its subtree is left out.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            if ((*it)->activeSelf_) stack.push_back(*it);
    }
    for (Object* o : changed) {
        if (on) {
            scene_->awaken(*o, true);
        } else {
            // By index, since a hook may add a component and reallocate the vector.
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                if (c->created_ && c->enabled_ && !c->destroyPending_) c->onDisable();
            }
        }
    }
}

void Object::refreshActive(bool parentActive) {
    activeInHierarchy_ = activeSelf_ && parentActive;
    for (Object* child : children_) child->refreshActive(activeInHierarchy_);
}

namespace {
// Like transform stamps, compared only within one thread's scenes.
thread_local uint64_t treeChanges = 0;
thread_local uint64_t layerChanges = 0;
} // namespace

uint64_t Object::treeStamp() { return treeChanges; }
uint64_t Object::layerStamp() { return layerChanges; }

void Object::setTag(std::string t) {
    if (t == tag_) return;
    // Kept for the scene, because tag_ already holds the new value when retag runs.
    std::string old = std::move(tag_);
    tag_ = std::move(t);
    scene_->retag(*this, old);
}

void Object::setLayer(int l) {
    if (l == layer_) return;
    layer_ = l;
    ++layerChanges;
}

void Object::setParent(Object* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    // A cycle would make the upward walks, such as root(), endless; the test also refuses the
    // object itself as parent.
    if (newParent && newParent->isDescendantOf(*this)) {
        logError("cannot parent ", path(), " under its own descendant ", newParent->path());
        return;
    }
    // Read under the old parent, before parent_ changes, to be restored below when keepWorld is
    // set.
    Vec3 pos = transform_->position();
    Quat rot = transform_->rotation();
    Vec3 scale = transform_->lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = newParent;
    ++treeChanges;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        // An object of world scale 6 under a parent of scale 2 gets local scale 3; without a
        // parent the world scale is used as it is.
        Vec3 parentScale = parent_ ? parent_->transform().lossyScale() : Vec3(1);
        transform_->setLocalScale(scale / parentScale);
        transform_->setRotation(rot);
        transform_->setPosition(pos);
    }
    bool was = activeInHierarchy_;
    refreshActive(!parent_ || parent_->activeInHierarchy_);
    if (was != activeInHierarchy_) {
        // Same hooks as toggling activity.
        bool self = activeSelf_;
        activeSelf_ = !self;
        activeInHierarchy_ = was;
        setActive(self);
    }
}

// Walks down one name at a time. Empty parts are skipped, so "Body/" finds Body and an empty path
// returns this object. Among siblings sharing a name only the first is searched, with no return to
// the others when a later part is missing.
Object* Object::findChild(const std::string& path) const {
    const Object* o = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            const Object* found = nullptr;
            for (Object* c : o->children_)
                if (c->name_ == part && !c->destroyed_) {
                    found = c;
                    break;
                }
            if (!found) return nullptr;
            o = found;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Object*>(o);
}

std::string Object::path() const {
    std::string p = name_;
    for (const Object* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

Component& Object::addComponent(const TypeInfo& type) {
    auto c = type.make();
    Component& ref = *c;
    // Set before registration and hooks, since Component's accessors dereference both pointers.
    ref.object_ = this;
    ref.type_ = &type;
    components_.push_back(std::move(c));
    scene_->registerComponent(ref);
    // The first Transform becomes the object's own and is not awakened here; later components are.
    if (auto* t = dynamic_cast<Transform*>(&ref); t && !transform_) transform_ = t;
    if (transform_ != &ref) scene_->awaken(*this);
    return ref;
}

bool Object::sendMessage(const std::string& method, const Arg& arg) {
    // Handled by the object itself, so a component's handler of either name is not called.
    if (method == "SetActive" || method == "setActive") {
        setActive(argToBool(arg));
        return true;
    }
    bool handled = false;
    // A handler may add components; the index stays valid and the loop reaches the new ones too.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyPending_) continue;
        if (const MethodFn* fn = c->type().method(method)) {
            (*fn)(*c, arg);
            handled = true;
        }
    }
    return handled;
}

} // namespace engine
