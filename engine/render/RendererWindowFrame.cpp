#include "engine/render/RendererWindowFrame.h"
#include "engine/render/OffscreenCanvas.h"

#include <algorithm>

namespace engine {

SDL_FRect letterbox(int w, int h) {
    float scale = std::min(float(w) / kLogicalWidth, float(h) / kLogicalHeight);
    float bw = kLogicalWidth * scale, bh = kLogicalHeight * scale;
    return {(float(w) - bw) * 0.5f, (float(h) - bh) * 0.5f, bw, bh};
}

void RendererWindowFrame::present(const DrawList& list) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    frame_.draw(list, letterbox(w, h));
    SDL_RenderPresent(renderer_);
}

} // namespace engine
