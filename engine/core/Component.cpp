/*
 * Reaches the scene and its services through the owning object, so the accessors and routine calls
 * need object_ to be set first.
 */
#include "engine/core/Component.h"

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"

namespace engine {

// From here on a Ref to this component reads as null.
Component::~Component() { HandleTable::release(handle_); }

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
Runtime& Component::runtime() const { return object_->scene().runtime(); }
Time& Component::time() const { return object_->scene().time(); }
const std::string& Component::typeName() const { return type_->name; }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    // Set before the hook, so the hook already reads the new state. A component not yet created,
    // in a dormant scene or on an inactive object only records the flag.
    enabled_ = on;
    if (!created_ || scene().dormant() || !object_->activeInHierarchy()) return;
    if (on) {
        scene().enable(*this);
    } else {
        onDisable();
    }
}

RoutineId Component::startRoutine(Routine routine) { return scene().startRoutine(*this, std::move(routine)); }
void Component::stopRoutine(RoutineId id) { scene().stopRoutine(id); }
void Component::stopAllRoutines() { scene().stopRoutines(*this); }

} // namespace engine
