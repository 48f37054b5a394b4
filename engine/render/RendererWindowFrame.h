#pragma once
#include "engine/render/AcceleratedFrame.h"
#include "engine/render/WindowFrame.h"

namespace engine {

// Plays each frame's draw list on the window's (accelerated) renderer.
class RendererWindowFrame final : public WindowFrame {
  public:
    RendererWindowFrame(SDL_Renderer* renderer, int supersample)
        : renderer_(renderer), frame_(renderer, supersample) {}

    bool usable() const override { return frame_.usable(); }
    void present(const DrawList& list) override;
    std::vector<uint32_t> readPicture() override { return frame_.readPicture(); }

  private:
    SDL_Renderer* renderer_; // the window's, which outlives this frame
    AcceleratedFrame frame_;
};

} // namespace engine
