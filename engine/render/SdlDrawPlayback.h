#pragma once
#include "engine/render/DrawList.h"

#include <SDL2/SDL_render.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

namespace engine {

// Plays a DrawList on one SDL renderer (the window's; the software canvas has its own rasteriser),
// in the renderer's current logical units. Images become
// textures of this renderer the first time they are drawn and stay until the image is gone, so
// text, patterns and pictures are uploaded once, not every frame. Must be destroyed before the
// renderer.
class SdlDrawPlayback {
  public:
    // `filterSmooth`: images marked smooth are filtered when scaled (else every image is sampled
    // nearest). `colourGradients`: gradients from vertex colours rather than their strip, where
    // interpolating colours is cheap.
    explicit SdlDrawPlayback(SDL_Renderer* renderer, bool filterSmooth = false, bool colourGradients = false)
        : renderer_(renderer), filterSmooth_(filterSmooth), colourGradients_(colourGradients) {}
    ~SdlDrawPlayback();
    SdlDrawPlayback(const SdlDrawPlayback&) = delete;
    SdlDrawPlayback& operator=(const SdlDrawPlayback&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }

    // A back end's own way to draw gradients: returns true when it drew the command itself.
    void setGradientFill(std::function<bool(const DrawCommand&)> fill) { gradientFill_ = std::move(fill); }

    // Plays commands from index `from` up to the next effect command; returns that command's index
    // (or the number of commands): effects are the caller's, since they need the pixels.
    size_t playUntilEffect(const DrawList& list, size_t from);
    // Drops the textures of images nobody holds any more; call once a frame.
    void dropUnused();
    size_t textureCount() const { return textures_.size(); }

  private:
    SDL_Texture* texture(const DrawImageRef& image);
    void copy(const DrawCommand& c);
    void gradient(const DrawCommand& c);

    struct Upload {
        std::weak_ptr<const DrawImage> image;
        SDL_Texture* texture = nullptr;
    };
    SDL_Renderer* renderer_;
    bool filterSmooth_, colourGradients_;
    std::function<bool(const DrawCommand&)> gradientFill_;
    std::unordered_map<uint64_t, Upload> textures_;
    bool reported_ = false;
};

} // namespace engine
