/*
 * Fits the fixed-shape canvas into a window: the tighter direction sets the scale, and the spare
 * space is halved.
 */
#include "engine/render/WindowFrame.h"
#include "engine/render/OffscreenCanvas.h"

#include <algorithm>

namespace engine {

SDL_FRect letterbox(int w, int h) {
    float scale = std::min(float(w) / kLogicalWidth, float(h) / kLogicalHeight);
    float bw = kLogicalWidth * scale, bh = kLogicalHeight * scale;
    return {(float(w) - bw) * 0.5f, (float(h) - bh) * 0.5f, bw, bh};
}

} // namespace engine
