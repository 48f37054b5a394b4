/*
 * Shows a draw list in the window: clears to black, draws inside the letterboxed area, then
 * presents.
 */
#include "engine/render/RendererWindowFrame.h"

namespace engine {

void RendererWindowFrame::present(const DrawList& list) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    frame_.draw(list, letterbox(w, h));
    SDL_RenderPresent(renderer_);
}

} // namespace engine
