#pragma once
#include <vector>

#include "engine/runtime/Engine.h"

namespace game {

class ChassisConnect;

// The menu tractor's body: when the tractor has come to rest on its body with both ground sensors off
// the ground for more than a second, it asks the screen transition for a respawn, once.
class TracktorMenu : public engine::Component {
  public:
    bool isFly = false;
    // The tractor's ground sensors, depth-first from the body's parent; the first two are read.
    std::vector<engine::Ref<ChassisConnect>> _chassis;
    bool _onGround = false;
    bool resp = false;
    float tmpTimer = 0;

    // Seconds of game time at rest before the respawn is asked for.
    static constexpr float kRestSeconds = 1.0f;
    static constexpr float kGrayStep = 0.01f;

    static void fields(engine::FieldList<TracktorMenu>& f);

    void onStart() override;
    void onFrame() override;
    void onContactBegin(const engine::Contact2D& contact) override;
    void onContactEnd(const engine::Contact2D& contact) override;

    // Swings the scene's grayscale ramp from about 0 down to -1 and back in 22 steps.
    void PlayScreenBlack();

  private:
    engine::Routine ScreenBlack();
    bool resting() const;
};

} // namespace game
