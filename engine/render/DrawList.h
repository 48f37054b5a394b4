#pragma once
#include <SDL2/SDL_render.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

// Pixels any back end can upload: ARGB8888, owned. Each image has an id that is never reused, so a
// back end can keep its own texture for it as long as the image lives.
class DrawImage {
  public:
    // Takes ownership of `surface`, which must be ARGB8888. `smooth`: drawn at another size than
    // its own (text made for a finer grid), it is filtered rather than sampled nearest.
    explicit DrawImage(SDL_Surface* surface, bool smooth = false);
    ~DrawImage();
    DrawImage(const DrawImage&) = delete;
    DrawImage& operator=(const DrawImage&) = delete;

    SDL_Surface* surface() const { return surface_; }
    uint64_t id() const { return id_; }
    bool smooth() const { return smooth_; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }

  private:
    SDL_Surface* surface_;
    uint64_t id_;
    bool smooth_;
};
using DrawImageRef = std::shared_ptr<const DrawImage>;

// Camera image effects, run on the averaged picture between the world and the overlays.
enum class DrawEffect { Vignette, Grayscale };

// One frame's drawing as plain data, in logical canvas units: what the renderers produced, before
// any back end touched it. The software canvas (headless runs, screenshots, golden images) and the
// window's accelerated renderer both play the same list, so they show the same scene.
//
// Commands run in order. Consecutive triangles with the same image and blend mode share one
// command. An effect command ends the world: the picture so far is averaged down, the effect runs
// on it, and what follows (the overlays) is drawn over the processed picture.
struct DrawCommand {
    enum class Kind { Clear, Triangles, Copy, Gradient, Effect };
    Kind kind = Kind::Triangles;
    DrawImageRef image;                        // Triangles (optional), Copy, Gradient (its strip)
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;  // Triangles, Copy, Gradient
    SDL_Color color{0, 0, 0, 255};             // Clear; Copy: colour and alpha modulation; Gradient: top
    SDL_Color bottom{0, 0, 0, 255};            // Gradient
    SDL_FRect target{};                        // Copy, Gradient
    uint32_t firstVertex = 0, vertexCount = 0; // Triangles
    uint32_t firstIndex = 0, indexCount = 0;   // Triangles: indices relative to firstVertex
    DrawEffect effect = DrawEffect::Vignette;  // Effect
    float amount = 0;                          // Effect: vignette intensity, grayscale ramp offset
};

class DrawList {
  public:
    void reset();

    // Fills the whole target, letterbox bars included.
    void clear(SDL_Color color);
    // Indexed triangles; indices refer to `vertices`. The entry point for any triangle drawing
    // (shapes, meshes, a 3D view's projected faces): later triangles cover earlier ones.
    void triangles(std::span<const SDL_Vertex> vertices, std::span<const int> indices, DrawImageRef image,
                   SDL_BlendMode blend);
    // The whole image stretched over `target`, modulated by `color`.
    void copy(DrawImageRef image, SDL_FRect target, SDL_Color color, SDL_BlendMode blend);
    // `target` shading from `top` to `bottom`. `strip` holds the same shades as a column, for back
    // ends where interpolating vertex colours is slow; the others draw the colours.
    void gradient(SDL_FRect target, SDL_Color top, SDL_Color bottom, DrawImageRef strip, SDL_BlendMode blend);
    void effect(DrawEffect effect, float amount);

    const std::vector<DrawCommand>& commands() const { return commands_; }
    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    size_t triangleCount() const { return indices_.size() / 3; }

  private:
    std::vector<DrawCommand> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace engine
