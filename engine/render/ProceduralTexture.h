#pragma once
#include "engine/render/ColorOps.h"
#include "engine/render/DrawList.h"

#include <SDL2/SDL_render.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Seamlessly repeating, opaque patterns: light grey on white multiplied by `tint`.
// Names: "stripes", "checker", "noise", "dirt", "grass". Deterministic: same pixels every run.
// Returns nullptr for an unknown name. The caller owns the surface.
SDL_Surface* makeProceduralSurface(std::string_view name, SDL_Color tint = {255, 255, 255, 255});

// Generates each named pattern once per tint, and keeps the images for the library's life. Baking
// the tint in matters: the software renderer draws a texture several times faster when it need
// not multiply by vertex colours.
class TextureLibrary {
  public:
    TextureLibrary() = default;
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    // Empty name: no texture. Unknown names log an error and draw untextured. The tint's alpha
    // is ignored: translucency comes from the vertex colours.
    DrawImageRef get(std::string_view name, Color tint = {});

  private:
    std::map<std::string, DrawImageRef> textures_;
};

} // namespace engine
