#pragma once
#include <cstdint>

namespace engine {

// Game time for one program run; survives scene loads like the stored settings do.
struct Time {
    float timeScale = 1.0f;
    float deltaTime = 0.0f;         // game time of this frame (fixedDeltaTime inside a physics step)
    float unscaledDeltaTime = 0.0f; // real frame time, unclamped
    float fixedDeltaTime = 0.02f;   // physics step length in game time
    double time = 0.0;              // game clock
    double unscaledTime = 0.0;
    uint64_t frameCount = 0;
    bool inPhysicsStep = false;

    // Real frame times above this are clamped before scaling, so a stall never jumps the game.
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;
};

} // namespace engine
