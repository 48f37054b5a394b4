#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class Object;
class Scene;
class Transform;
class Runtime;
class Routine;
struct TypeInfo;
struct Time;
struct Contact2D;
struct Contact3D;

using RoutineId = uint64_t;

// Behaviour attached to an object. Hooks are called by the scene on the main thread; see Scene.h for when.
class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    // The defaults mark the component, so the scene stops calling what does nothing.
    virtual void onFrame() { frameEmpty_ = true; }
    virtual void onPhysicsStep() { stepEmpty_ = true; }
    // Likewise: the 2D world stops delivering a contact hook the component does not override.
    virtual void onContactBegin(const Contact2D&) { silentHooks2D_ |= kContactBeginHook; }
    virtual void onContactEnd(const Contact2D&) { silentHooks2D_ |= kContactEndHook; }
    virtual void onTriggerBegin(const Contact2D&) { silentHooks2D_ |= kTriggerBeginHook; }
    virtual void onTriggerStay(const Contact2D&) { silentHooks2D_ |= kTriggerStayHook; }
    virtual void onTriggerEnd(const Contact2D&) { silentHooks2D_ |= kTriggerEndHook; }
    virtual void onContactBegin3D(const Contact3D&) {}
    virtual void onContactEnd3D(const Contact3D&) {}
    virtual void onTriggerBegin3D(const Contact3D&) {}
    virtual void onTriggerStay3D(const Contact3D&) {}
    virtual void onTriggerEnd3D(const Contact3D&) {}
    virtual void onDestroy() {}

    Object& object() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    Runtime& runtime() const;
    Time& time() const;
    Handle handle() const { return handle_; }
    const TypeInfo& type() const { return *type_; }
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    // Runs onEnable/onDisable when the object is active in its hierarchy.
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // The 2D contact hooks, as bits of `silentHooks2D()`.
    enum Hook2D : uint8_t {
        kContactBeginHook = 1,
        kContactEndHook = 2,
        kTriggerBeginHook = 4,
        kTriggerStayHook = 8,
        kTriggerEndHook = 16
    };
    // The hooks this component was seen not to override.
    uint8_t silentHooks2D() const { return silentHooks2D_; }

    // The routine runs at once up to its first suspension, then from the scene's routine pass each frame.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    template <class T> T* get() const;
    template <class T> T* getInChildren(bool includeInactive = false) const;

  private:
    friend class Scene;
    friend class Object;
    Object* object_ = nullptr;
    Handle handle_;
    const TypeInfo* type_ = nullptr;
    uint64_t sequence_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
    bool frameEmpty_ = false;
    bool stepEmpty_ = false;
    uint8_t silentHooks2D_ = 0;
};

} // namespace engine
