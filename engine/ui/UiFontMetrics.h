#pragma once
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/runtime/Runtime.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Text sizes as the render module's TextCache draws them (same font, same raster size for the
// renderer's output scale), measured without rasterising, so wrapping can try many lines cheaply.
// One for the run, since fonts are slow to open.
class UiFontMetrics : public Service {
  public:
    static UiFontMetrics& of(Runtime& runtime);
    explicit UiFontMetrics(std::string fontPath);
    ~UiFontMetrics() override;
    UiFontMetrics(const UiFontMetrics&) = delete;
    UiFontMetrics& operator=(const UiFontMetrics&) = delete;

    // In logical units for text rasterised at `rasterScale` output pixels per unit; 0 (or the
    // pixel size for lines) when the font is missing.
    float width(float rasterScale, std::string_view text, int pixelSize);
    float lineHeight(float rasterScale, int pixelSize);

  private:
    TTF_Font* font(float rasterScale, int pixelSize, float& scale);
    std::string fontPath_;
    std::map<int, TTF_Font*> fonts_;
    // Widths measured so far, by raster size and text: a screen's texts and its wrapping's
    // candidate lines come back every frame. Emptied when it grows past a screenful of changing
    // texts (a score that counts up).
    std::unordered_map<std::string, int> widths_;
    static constexpr size_t kKeptWidths = 4096;
    bool started_ = false;
    bool failed_ = false;
};

} // namespace engine
