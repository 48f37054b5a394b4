/*
 * Registers the shared badge fields for the level badge.
 */
#include "game/ui/PushLevel.h"

namespace game {

void PushLevel::fields(engine::FieldList<PushLevel>& f) { badgeFields(f); }

} // namespace game
