#pragma once
#include <map>
#include <string>

#include "engine/render/Draw2D.h"
#include "engine/render/TextCache.h"
#include "engine/ui/UiPainter.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Paints the UI on an SDL renderer in its logical units, shapes with Draw2D and text with a
// TextCache. Text is measured with the same font at the same raster size, so wrapped lines match what
// is drawn without rasterising every trial line. Must be destroyed before the renderer.
class SdlUiPainter : public UiPainter {
  public:
    explicit SdlUiPainter(SDL_Renderer* renderer, std::string fontPath = TextCache::kDefaultFont);
    ~SdlUiPainter() override;
    SdlUiPainter(const SdlUiPainter&) = delete;
    SdlUiPainter& operator=(const SdlUiPainter&) = delete;

    void fillPolygon(const std::vector<Vec2>& outline, Color color) override;
    float textWidth(std::string_view text, int pixelSize) override;
    float lineHeight(int pixelSize) override;
    void drawText(std::string_view text, int pixelSize, Color color, Vec2 topLeft) override;

  private:
    // The font at the size TextCache rasterises `pixelSize` with, and the logical-unit ratio.
    TTF_Font* font(int pixelSize, float& scale);

    SDL_Renderer* renderer_;
    std::string fontPath_;
    Draw2D draw_;
    TextCache text_;
    std::map<int, TTF_Font*> fonts_;
    bool ttfStarted_ = false;
    bool fontFailed_ = false;
};

} // namespace engine
