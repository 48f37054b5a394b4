/*
 * Passes the scene's URL to the platform's opener when the bound control is clicked.
 */
#include "game/ui/LinkButton.h"

#include "engine/platform/UrlOpener.h"

namespace game {

void LinkButton::fields(engine::FieldList<LinkButton>& f) {
    f.add("URL", &LinkButton::URL);
    f.method("OnClick", &LinkButton::OnClick);
}

void LinkButton::OnClick() { engine::urlOpener(runtime()).open(URL); }

} // namespace game
