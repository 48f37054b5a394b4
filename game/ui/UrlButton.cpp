/*
 * Downloads an icon and an app id in a coroutine and enables the button only when both pass their
 * checks. onStart() launches Fetch(), and each failed check there ends in GiveUp(), which clears
 * s1 and logs the reason. s1 carries the result to the click side, where OpenUrl() checks it again
 * and builds the store address from it.
 */
#include "game/ui/UrlButton.h"

#include "engine/platform/Downloads.h"
#include "engine/platform/UrlOpener.h"
#include "game/ui/Links.h"

namespace game {

namespace {

// The file's own last line end is not part of the id.
std::string withoutFinalLineEnd(std::string text) {
    // Takes off one "\n" and then one "\r", so "abc\r\n" becomes "abc". A second line end would
    // stay in the text and reach the looksLikeAppId() check.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

} // namespace

void UrlButton::fields(engine::FieldList<UrlButton>& f) {
    f.ref("_img", &UrlButton::_img)
        .ref("_btn", &UrlButton::_btn)
        .add("s1", &UrlButton::s1)
        .add("url", &UrlButton::url)
        .add("url2", &UrlButton::url2);
    f.method("OpenUrl", &UrlButton::OpenUrl);
}

void UrlButton::onStart() { startRoutine(Fetch()); }

void UrlButton::GiveUp(const std::string& why) {
    s1.clear();
    engine::logWarn(object().path(), ": UrlButton stays hidden: ", why);
}

engine::Routine UrlButton::Fetch() {
    _img = object().get<engine::Image>();
    _btn = object().get<engine::Button>();
    // Done before the first co_await, so the button is neither visible nor clickable while the
    // downloads run.
    if (_btn) _btn->setInteractable(false);
    if (_img) _img->setEnabled(false);

    std::optional<Links> links = loadLinks(runtime());
    // If no links could be loaded, a default Links supplies the limits and any address the scene
    // left empty.
    Links limits = links ? *links : Links{};
    if (url.empty()) url = limits.iconUrl;
    if (url2.empty()) url2 = limits.textUrl;
    auto request = [&](const std::string& address, int maxBytes) {
        // Timeouts are given in seconds and passed on in whole milliseconds: 2.5 becomes 2500.
        return engine::DownloadRequest{address, size_t(maxBytes), long(limits.connectTimeoutSeconds * 1000),
                                       long(limits.totalTimeoutSeconds * 1000)};
    };

    // Icon first, then the id, one after the other.
    engine::Downloads& downloads = engine::downloads(runtime());
    uint64_t iconId = downloads.start(request(url, limits.maxIconBytes));
    co_await engine::until([&downloads, iconId] { return downloads.finished(iconId); });
    // The result is copied out before forget(), so the checks further down do not depend on an
    // entry that has been dropped.
    engine::DownloadResult icon = *downloads.result(iconId);
    downloads.forget(iconId);

    uint64_t textId = downloads.start(request(url2, limits.maxTextBytes));
    co_await engine::until([&downloads, textId] { return downloads.finished(textId); });
    engine::DownloadResult text = *downloads.result(textId);
    downloads.forget(textId);

    // Checked only after both downloads have ended; if both failed, the icon's error is the one
    // logged.
    if (!icon.ok) co_return GiveUp("icon \"" + url + "\": " + icon.error);
    if (!text.ok) co_return GiveUp("app id \"" + url2 + "\": " + text.error);
    std::string id = withoutFinalLineEnd(text.body);
    if (!looksLikeAppId(id))
        co_return GiveUp("app id \"" + url2 + "\" is not letters, digits, dots and underscores");
    std::string error;
    std::shared_ptr<engine::Picture> picture =
        engine::decodePicture(icon.body, error, engine::PictureLimits{limits.maxIconSide});
    if (!picture) co_return GiveUp("icon \"" + url + "\": " + error);
    // The last check before anything is shown. It guards the dereferences below, and s1 is set
    // only once no check is left to fail.
    if (!_img || !_btn) co_return GiveUp("needs an Image and a Button on its object");

    s1 = id;
    picture->rectMin = {0, 0};
    picture->rectMax = {float(picture->width), float(picture->height)};
    picture->pivot = {0, 0};
    _img->picture = picture;
    _btn->setInteractable(true);
    _img->setEnabled(true);
}

void UrlButton::OpenUrl() {
    // OpenUrl is bound by name, so it may be called before Fetch() is done or after GiveUp() has
    // cleared s1.
    if (!looksLikeAppId(s1)) {
        engine::logWarn(object().path(), ": UrlButton has no app id yet; nothing opened");
        return;
    }
    engine::urlOpener(runtime()).open(storeAddress(s1));
}

} // namespace game
