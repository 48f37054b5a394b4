/*
 * Offers LoadLevel to bindings by name; it loads scene 1.
 */
#include "game/ui/lvlButton.h"

namespace game {

void lvlButton::fields(engine::FieldList<lvlButton>& f) { f.method("LoadLevel", &lvlButton::LoadLevel); }

void lvlButton::LoadLevel() { runtime().loadScene(1); }

} // namespace game
