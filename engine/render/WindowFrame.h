#pragma once
#include "engine/render/DrawList.h"

#include <SDL2/SDL_rect.h>

#include <cstdint>
#include <vector>

namespace engine {

// How a window turns each frame's draw list into what it shows.
class WindowFrame {
  public:
    virtual ~WindowFrame() = default;
    // False when the frame cannot show anything (logged when it was made).
    virtual bool usable() const = 0;
    // Draws `list` letterboxed into the whole window and shows it.
    virtual void present(const DrawList& list) = 0;
    // The last picture shown, averaged to canvas size (ARGB8888, row-major); empty where the way of
    // drawing leaves nothing to read after it was shown.
    virtual std::vector<uint32_t> readPicture() = 0;
};

// The largest 16:9 rectangle centred in a w x h area.
SDL_FRect letterbox(int w, int h);

} // namespace engine
