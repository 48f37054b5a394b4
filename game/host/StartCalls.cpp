/*
 * Fires the bindings listed in the scene when the object starts.
 */
#include "game/host/StartCalls.h"

namespace game {

void StartCalls::fields(engine::FieldList<StartCalls>& f) { f.add("calls", &StartCalls::calls); }

void StartCalls::onStart() { engine::fireBindings(calls, {}, object(), "calls"); }

} // namespace game
