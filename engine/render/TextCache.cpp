/*
 * Turns strings into images and records them in a draw list, rasterising only what is not cached.
 * `draw` goes through `get`, which either moves a hit to the front of `entries_` or opens a font,
 * renders, inserts and evicts from the back. `entries_` and `index_` must change together, because
 * the index's keys are views of strings owned by the list entries. Sizes are multiplied by the
 * raster scale for rendering and divided by it again for layout.
 */
#include "engine/render/TextCache.h"

#include "engine/core/Log.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// The zero bytes keep the parts apart: without them "a1" at size 2 and "a" at size 12 would both
// begin "a12".
std::string makeKey(std::string_view text, int pixelSize, SDL_Color c) {
    std::string key(text);
    key.push_back('\0');
    key += std::to_string(pixelSize);
    key.push_back('\0');
    key.append({char(c.r), char(c.g), char(c.b), char(c.a)});
    return key;
}
} // namespace

// A scale that is not positive becomes 1, as sizes are divided by it later. The capacity is at
// least 1 so that eviction cannot remove the entry `get` is about to return.
TextCache::TextCache(DrawList& list, float rasterScale, std::string fontPath, size_t capacity)
    : list_(list), scale_(rasterScale > 0 ? rasterScale : 1), fontPath_(std::move(fontPath)),
      capacity_(std::max<size_t>(capacity, 1)) {
    // Reference counted by SDL_ttf, paired with TTF_Quit in the destructor.
    if (TTF_Init() != 0) {
        logError("text disabled: SDL_ttf failed to start: ", TTF_GetError());
        fontFailed_ = true;
    }
}

TextCache::~TextCache() {
    // Fonts have to be closed while SDL_ttf is still running.
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    if (TTF_WasInit()) TTF_Quit();
}

TTF_Font* TextCache::font(int pixelSize) {
    if (fontFailed_) return nullptr;
    auto found = fonts_.find(pixelSize);
    if (found != fonts_.end()) return found->second;
    TTF_Font* f = TTF_OpenFontIndex(fontPath_.c_str(), pixelSize, 0);
    if (!f) {
        logError("cannot open font ", fontPath_, " (", TTF_GetError(), "); install fonts-wqy-microhei");
        // One failure turns off text at every size, including sizes already opened, because the
        // flag is tested before the lookup. It also keeps the error from being logged on each
        // request.
        fontFailed_ = true;
        return nullptr;
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_.emplace(pixelSize, f);
    return f;
}

const TextTexture* TextCache::get(std::string_view text, int pixelSize, Color color) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    // Size 13 at scale 1.5 is 19.5, which rounds to 20; tiny sizes are raised to 1.
    const int rasterSize = std::max(1, int(std::lround(float(pixelSize) * scale_)));
    SDL_Color c = toSdl(color);
    std::string key = makeKey(text, rasterSize, c);
    if (auto hit = index_.find(key); hit != index_.end()) {
        // Splicing relinks the node without copying it, so the index's iterators and the pointers
        // already handed out stay valid.
        entries_.splice(entries_.begin(), entries_, hit->second);
        return &hit->second->text;
    }
    TTF_Font* f = font(rasterSize);
    if (!f) return nullptr;
    // Rendered opaque and faded by alpha modulation, so every SDL_ttf version blends the same way.
    SDL_Color opaque{c.r, c.g, c.b, 255};
    // A string_view need not end in a zero byte, which the C call relies on.
    std::string zeroTerminated(text);
    // A wrap width of 0 breaks lines only at newlines.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(f, zeroTerminated.c_str(), opaque, 0);
    if (!surface) {
        logError("cannot render text \"", text, "\": ", TTF_GetError());
        return nullptr;
    }
    ++rasterisations_;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = converted;
        if (!surface) {
            logError("cannot convert text \"", text, "\": ", SDL_GetError());
            return nullptr;
        }
    }
    TextTexture rendered{std::make_shared<DrawImage>(surface, true), float(surface->w) / scale_,
                         float(surface->h) / scale_};
    entries_.push_front(Entry{std::move(key), rendered});
    // The key is viewed in its final place, after the move into the list; list nodes do not move,
    // so the view holds until the entry is erased.
    index_.emplace(entries_.front().key, entries_.begin());
    evictOverCapacity();
    return &entries_.front().text;
}

void TextCache::evictOverCapacity() {
    while (entries_.size() > capacity_) {
        Entry& oldest = entries_.back();
        // Goes before the pop, while the string that the index key views still exists.
        index_.erase(oldest.key);
        entries_.pop_back();
    }
}

glm::vec2 TextCache::draw(std::string_view text, int pixelSize, Color color, glm::vec2 position,
                          glm::vec2 anchor) {
    const TextTexture* t = get(text, pixelSize, color);
    if (!t) return {0, 0};
    glm::vec2 size(t->width, t->height);
    // Whole output pixels keep glyph edges as crisp as they were rasterised.
    glm::vec2 corner = position - anchor * size;
    // At scale 2 a corner at 10.3 becomes 20.6, rounds to output pixel 21 and goes back to 10.5
    // logical units.
    SDL_FRect target{std::round(corner.x * scale_) / scale_, std::round(corner.y * scale_) / scale_, size.x,
                     size.y};
    // Rendered opaque and faded by alpha modulation.
    list_.copy(t->image, target, {255, 255, 255, toSdl(color).a}, SDL_BLENDMODE_BLEND);
    return size;
}

} // namespace engine
