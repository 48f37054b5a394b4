/*
 * registerUiTypes() is the one call that registers the UI components: it adds seven types itself
 * and leaves the others to four family functions.
 */
#include "engine/core/Registry.h"
#include "game/ui/GameMenu.h"
#include "game/ui/KeyShortcut.h"
#include "game/ui/MainMenu.h"
#include "game/ui/RideChoice.h"
#include "game/ui/ScoreMarks.h"
#include "game/ui/ScorePulse.h"
#include "game/ui/SlowMoCue.h"

namespace game {

// These are declared here instead of in a header, so name, namespace and parameters must match the
// definitions in the other source files, or linking fails.
void registerTransitionTypes();
void registerSmallPiecesTypes();
void registerShopTypes();
void registerSettingsTypes();

// Registers this subsystem's component types with engine::Registry::global().
void registerUiTypes() {
    auto& r = engine::Registry::global();
    r.add<MainMenu>("MainMenu");
    r.add<GameMenu>("GameMenu");
    r.add<ScoreMarks>("ScoreMarks");
    r.add<ScorePulse>("ScorePulse");
    r.add<KeyShortcut>("KeyShortcut");
    r.add<RideChoice>("RideChoice");
    registerTransitionTypes();
    registerSmallPiecesTypes();
    registerShopTypes();
    registerSettingsTypes();
    r.add<SlowMoCue>("SlowMoCue");
}

} // namespace game
