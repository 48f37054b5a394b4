/*
 * Settles an app id at start, where one that is already set wins over the one from the links, and
 * opens its store page on OprnUrl if the id passes the format check.
 */
#include "game/ui/AdsBtn.h"

#include "engine/platform/UrlOpener.h"
#include "game/ui/Links.h"

namespace game {

void AdsBtn::fields(engine::FieldList<AdsBtn>& f) {
    f.add("appId", &AdsBtn::appId);
    f.method("OprnUrl", &AdsBtn::OprnUrl);
}

void AdsBtn::onStart() {
    if (!appId.empty()) return;
    if (auto links = loadLinks(runtime())) appId = links->appId;
}

void AdsBtn::OprnUrl() {
    if (!looksLikeAppId(appId)) {
        engine::logError(object().path(), ": AdsBtn.appId: \"", appId, "\" is not an app id; nothing opened");
        return;
    }
    engine::urlOpener(runtime()).open(storeAddress(appId));
}

} // namespace game
