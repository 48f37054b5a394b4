#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/CallerList.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneHost.h"
#include "engine/core/Time.h"

namespace engine {

class Runtime;
class Input;
class Prefs;
class Scene;

// A per-scene service (physics world, drawing, audio); created on first use, destroyed after the objects.
class SceneSystem {
  public:
    explicit SceneSystem(Scene& scene) : scene_(scene) {}
    virtual ~SceneSystem() = default;
    // After the components' onPhysicsStep, once per physics step.
    virtual void physicsStep(float /*dt*/) {}
    // After onFrame and the routines.
    virtual void lateFrame() {}
    // Draw pass of this frame (only when something draws).
    virtual void draw() {}
    Scene& scene() const { return scene_; }

  private:
    Scene& scene_;
};

// One scene: its objects in creation order, its systems, and the frame loop.
//
// Each frame (Runtime::frame calls frame() then endOfFrame()):
//   physics steps while the accumulated game time holds one: onStart of new components, onPhysicsStep,
//   systems' physicsStep (step, then contact hooks); then onStart of new components, onFrame, the
//   routines whose wait is over, systems' lateFrame, the draw hook; then removals (children before
//   parents: onDisable, onDestroy, handles retired).
// A dormant scene (templates) never runs hooks.
class Scene {
  public:
    Scene(SceneHost& host, std::string name, bool dormant = false);
    ~Scene();
    Scene(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Runtime& runtime() const { return runtime_; }
    SceneHost& sceneHost() const { return host_; }
    Time& time() const;
    Input& input() const;
    Prefs& prefs() const;
    bool dormant() const { return dormant_; }

    Object& createObject(const std::string& name, Object* parent = nullptr);

    // Copies an original (a template or a live object) with internal references remapped to the copies.
    // The copy's root takes the given world pose; children keep their local poses.
    Object& copy(const Object& original, Vec3 position, float rotationZ, Object* parent = nullptr);
    Object& copy(const Object& original, Object* parent = nullptr);

    // Removal takes effect at the end of the frame in which `delay` (game time) runs out.
    void remove(Object& object, float delay = 0);
    void remove(Component& component);

    // While a build is open, hooks of new objects wait; closing the outermost build runs onCreate and
    // onEnable over the new objects, parents before children.
    class Build {
      public:
        explicit Build(Scene& s) : scene_(&s) { ++s.buildDepth_; }
        ~Build() {
            if (scene_) scene_->closeBuild();
        }
        Build(const Build&) = delete;
        // Drops the new objects without any hook (a failed load).
        void abandon();

      private:
        Scene* scene_;
    };

    // First active object's component of the type, in creation order.
    template <class T> T* find() const;
    template <class T> std::vector<T*> findAll(bool includeInactive = false) const;
    Object* findObject(const std::string& name) const;
    std::vector<Object*> findWithTag(const std::string& tag) const;
    std::vector<Object*> roots() const;
    const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
    // Changes whenever an object or a component is added, marked for removal or freed, and differs
    // between scenes: a list gathered from the scene (findAll) holds while it stays the same.
    uint64_t structureVersion() const { return structureVersion_; }

    // Delivers a host callback or a named message to the first active object of that name.
    bool sendMessageTo(const std::string& objectName, const std::string& method, const Arg& arg = {});

    template <class S> S& system();
    template <class S> S* findSystem() const;

    void frame();
    void endOfFrame();
    // Accumulated game time not yet consumed by physics steps.
    float physicsAccumulator() const { return accumulator_; }

    // Routine bookkeeping, used through Component.
    RoutineId startRoutine(Component& owner, Routine routine);
    void stopRoutine(RoutineId id);
    void stopRoutines(const Component& owner);

  private:
    friend class Object;
    friend class Component;
    Object& newObject(const std::string& name, Object* parent);
    void registerComponent(Component& c);
    // onEnable, then the component waits for its onStart if it has not had one.
    void enable(Component& c);
    void queueStart(Component& c);
    // Runs onCreate/onEnable of components not yet created; with `activated`, onEnable of the rest too.
    void awaken(Object& object, bool activated = false);
    void closeBuild();
    void runStarts();
    void runRoutines();
    void refreshCallers();
    void destroyNow(Object& object);
    void destroyComponentNow(Component& c);
    void retire(Object& object);
    // Moves the object from the list of its old tag to that of its present one.
    void retag(Object& object, const std::string& oldTag);
    void unlistTag(Object& object, const std::string& tag);
    // Where an object of that sequence stands or would stand in a list in creation order.
    static std::vector<Object*>::iterator placeIn(std::vector<Object*>& list, uint64_t sequence);
    // What the end of the frame frees, taken out of the lists that name it without walking the rest.
    void dropRetiredFromLists();
    void freeRetired();
    Object& cloneTree(const Object& original, Object* parent, CopyContext& map,
                      std::vector<std::pair<Component*, const Component*>>& pairs);

    struct TimedRemoval {
        Ref<Object> object;
        double at;
    };
    struct RoutineEntry {
        RoutineId id;
        Handle owner;
        Routine::Handle handle;
        bool finished = false;
    };

    SceneHost& host_;
    Runtime& runtime_;
    std::string name_;
    bool dormant_;
    uint64_t sequence_ = 0;
    uint64_t structureVersion_ = nextStructureVersion();
    static uint64_t nextStructureVersion();
    void structureChanged() { structureVersion_ = nextStructureVersion(); }
    std::vector<std::unique_ptr<Object>> objects_; // in creation order, so by sequence
    // The started components whose frame or step hook may do something, in execution order; those
    // started since the last pass wait in joining_ to be merged in. Only a start pass starts a
    // component, just before the callers are brought up to date, so one never started (thousands of
    // sprites in inactive pools) is never walked.
    CallerList frameCallers_;
    CallerList stepCallers_;
    std::vector<Component*> joining_;
    bool callersDirty_ = false; // a caller's hook turned out to be the default
    // Something was retired since the last sweep at the end of a frame: the objects themselves, and
    // the live objects that lost components.
    bool retiredSince_ = false;
    std::vector<Object*> retiredObjects_;
    std::vector<Object*> trimmedObjects_;
    // Enabled but not yet started; filled by enable(), so starting never walks the other components.
    std::vector<Handle> unstarted_;
    struct TypeEntry {
        uint64_t sequence; // the component's, so the list is sorted by it
        Handle handle;
    };
    std::unordered_map<std::type_index, std::vector<TypeEntry>> byType_;
    // Objects by tag, in creation order; the default tag is not listed (nearly every object has it).
    std::unordered_map<std::string, std::vector<Object*>> byTag_;
    std::vector<Ref<Object>> pendingRemoval_;
    std::vector<Handle> pendingComponentRemoval_;
    std::vector<TimedRemoval> timedRemoval_;
    int buildDepth_ = 0;
    std::vector<Handle> building_;
    std::vector<RoutineEntry> routines_;
    RoutineId nextRoutine_ = 1;
    Routine::Handle running_ = nullptr; // a routine stopping itself is destroyed once it suspends
    float accumulator_ = 0;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> systems_;
    bool tearingDown_ = false;
};

template <class T> T* Scene::find() const {
    auto it = byType_.find(typeid(T));
    if (it != byType_.end()) {
        for (const TypeEntry& e : it->second) {
            Component* c = HandleTable::component(e.handle);
            if (c && !c->destroyPending_ && c->object().activeInHierarchy()) return static_cast<T*>(c);
        }
        return nullptr;
    }
    for (auto& o : objects_)
        if (o->activeInHierarchy())
            if (T* t = o->get<T>()) return t;
    return nullptr;
}

template <class T> std::vector<T*> Scene::findAll(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& o : objects_) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        for (T* t : o->getAll<T>()) out.push_back(t);
    }
    return out;
}

template <class S> S& Scene::system() {
    if (S* s = findSystem<S>()) return *s;
    systems_.emplace_back(typeid(S), std::make_unique<S>(*this));
    return static_cast<S&>(*systems_.back().second);
}

template <class S> S* Scene::findSystem() const {
    for (auto& [type, sys] : systems_)
        if (type == typeid(S)) return static_cast<S*>(sys.get());
    return nullptr;
}

} // namespace engine
