#pragma once
#include "engine/render/ColorOps.h"
#include "engine/render/DrawList.h"

#include <SDL2/SDL_render.h>
#include <glm/vec2.hpp>

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// `width` and `height` are in logical units; the image itself was rasterised at the output
// scale, so it is drawn 1:1 and stays sharp on a supersampled canvas.
struct TextTexture {
    DrawImageRef image;
    float width = 0, height = 0;
};

// Rendered text kept as textures, keyed by (text, pixel size, colour; and the output scale), so
// unchanged text is rasterised once. Least recently used entries go when the cache holds `capacity` of them.
// One font covers Latin, Cyrillic and Chinese. Drawing records into `list`; `rasterScale` is the
// number of output pixels per logical unit.
class TextCache {
  public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    explicit TextCache(DrawList& list, float rasterScale = 2, std::string fontPath = kDefaultFont,
                       size_t capacity = 256);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // nullptr for empty text or when the font cannot be opened (logged once). The pointer stays
    // valid until the entry is evicted, i.e. for at least `capacity - 1` further requests of other
    // texts; its image lives as long as anyone (a draw list) holds it.
    const TextTexture* get(std::string_view text, int pixelSize, Color color);

    // Draws with the point `anchor` of the text box (0,0 top left .. 1,1 bottom right) at `position`,
    // both in logical units.
    // Returns the box size, zero when nothing was drawn.
    glm::vec2 draw(std::string_view text, int pixelSize, Color color, glm::vec2 position,
                   glm::vec2 anchor = {0, 0});

    size_t size() const { return entries_.size(); }
    size_t capacity() const { return capacity_; }
    // How many times text was actually rasterised; the rest were cache hits.
    uint64_t rasterisations() const { return rasterisations_; }

  private:
    struct Entry {
        std::string key;
        TextTexture text;
    };
    TTF_Font* font(int pixelSize);
    void evictOverCapacity();

    DrawList& list_;
    float scale_;
    std::string fontPath_;
    size_t capacity_;
    bool fontFailed_ = false;
    uint64_t rasterisations_ = 0;
    std::map<int, TTF_Font*> fonts_;
    std::list<Entry> entries_; // most recently used first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;
};

} // namespace engine
