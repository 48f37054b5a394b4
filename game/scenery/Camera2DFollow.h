#pragma once
#include "engine/runtime/Engine.h"

namespace game {

// Moves the camera's object after a target with a horizontal look-ahead and a critically damped
// spring, and sets the zoom once at start. Switched off, it leaves the camera where it is.
class Camera2DFollow : public engine::Component {
  public:
    engine::Ref<engine::Transform> target;
    float damping = 1.0f;                // seconds
    float lookAheadFactor = 3.0f;        // world units
    float lookAheadReturnSpeed = 0.5f;   // world units per second
    float lookAheadMoveThreshold = 0.1f; // world units per frame
    float m_OffsetZ = 0;
    engine::Vec3 m_LastTargetPosition{0, 0, 0};
    engine::Vec3 m_CurrentVelocity{0, 0, 0};
    engine::Vec3 m_LookAheadPos{0, 0, 0};
    bool isMainMenu = false;
    float _camZoom = 17;

    static constexpr float kMenuZoom = 17;
    static constexpr float kDefaultZoom = 17;
    static constexpr engine::Vec3 kMenuOffset{10, 5, 0};

    static void fields(engine::FieldList<Camera2DFollow>& f);

    void onStart() override;
    void onFrame() override;

    // The camera's half-height for a stored zoom setting s: the slider mirrored around 17.
    static float zoomForSetting(float s) { return (25 - s) + 9; }

  private:
    void setCameraHalfHeight(float halfHeight);
};

// One critically damped spring step towards `goal` over `dt`; `velocity` carries over between steps.
engine::Vec3 smoothDamp(engine::Vec3 current, engine::Vec3 goal, engine::Vec3& velocity, float smoothTime,
                        float dt);

} // namespace game
