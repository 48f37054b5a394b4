/*
 * Registers the shared badge fields for the vehicle badge.
 */
#include "game/ui/PushVehicle.h"

namespace game {

void PushVehicle::fields(engine::FieldList<PushVehicle>& f) { badgeFields(f); }

} // namespace game
