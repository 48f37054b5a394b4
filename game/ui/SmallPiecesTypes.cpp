/*
 * Enters seven component types into the global registry, each under a string equal to its class
 * name. registerUiTypes() calls this function, so the UI registration covers these types without
 * naming them itself.
 */
#include "engine/core/Registry.h"
#include "game/ui/AdsBtn.h"
#include "game/ui/ArrowAnim.h"
#include "game/ui/ButtonEffect.h"
#include "game/ui/LinkButton.h"
#include "game/ui/OpenFailNote.h"
#include "game/ui/TextRewVideo.h"
#include "game/ui/UrlButton.h"

namespace game {

// Registers this family's component types with engine::Registry::global().
void registerSmallPiecesTypes() {
    auto& r = engine::Registry::global();
    r.add<ButtonEffect>("ButtonEffect");
    r.add<ArrowAnim>("ArrowAnim");
    r.add<TextRewVideo>("TextRewVideo");
    r.add<LinkButton>("LinkButton");
    r.add<AdsBtn>("AdsBtn");
    r.add<UrlButton>("UrlButton");
    r.add<OpenFailNote>("OpenFailNote");
}

} // namespace game
