/*
 * Mirrors the desktop host's page state in a panel. The state is polled at start and on each frame
 * through show, so nothing has to notify this component when a page opens.
 */
#include "game/host/PageOverlay.h"

#include <cctype>

#include "game/host/DesktopHost.h"
#include "game/localization/WordOr.h"

namespace game {

void PageOverlay::fields(engine::FieldList<PageOverlay>& f) {
    f.ref("_panel", &PageOverlay::_panel)
        .ref("_txtTitle", &PageOverlay::_txtTitle)
        .ref("_txtText", &PageOverlay::_txtText)
        .method("Close", &PageOverlay::Close);
}

void PageOverlay::onStart() { show(); }

void PageOverlay::onFrame() { show(); }

void PageOverlay::Close() {
    if (auto* desktop = dynamic_cast<DesktopHost*>(&runtime().host())) desktop->closePage();
    // Updates the panel at once instead of waiting for the next frame.
    show();
}

void PageOverlay::show() {
    auto* desktop = dynamic_cast<DesktopHost*>(&runtime().host());
    const DesktopHost::Page* page = desktop ? desktop->pageShowing() : nullptr;
    // Switches the panel only when its state differs.
    if (_panel && _panel->activeSelf() != (page != nullptr)) _panel->setActive(page != nullptr);
    if (!page) return;
    // The host's own words stand where the language file has none for the page.
    std::string key = "page-";
    // The page name "MoreGame" gives the keys "page-moregame-title" and "page-moregame-text". The
    // cast matters because tolower is undefined for negative char values.
    for (char c : desktop->pageName()) key += char(std::tolower(static_cast<unsigned char>(c)));
    setWidgetText(_txtTitle, wordOr(key + "-title", page->title));
    setWidgetText(_txtText, wordOr(key + "-text", page->text));
}

} // namespace game
