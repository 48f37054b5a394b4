/*
 * Follows a target with a spring. onStart records the target's position and the depth offset,
 * detaches the camera and sets its zoom; each onFrame derives a look-ahead from how far the target
 * moved since the last frame, builds a goal from it and lets smoothDamp move the camera towards
 * it. m_CurrentVelocity and m_LastTargetPosition carry the state from one frame to the next.
 */
#include "game/scenery/Camera2DFollow.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"

namespace game {

void Camera2DFollow::fields(engine::FieldList<Camera2DFollow>& f) {
    f.ref("target", &Camera2DFollow::target)
        .add("damping", &Camera2DFollow::damping)
        .add("lookAheadFactor", &Camera2DFollow::lookAheadFactor)
        .add("lookAheadReturnSpeed", &Camera2DFollow::lookAheadReturnSpeed)
        .add("lookAheadMoveThreshold", &Camera2DFollow::lookAheadMoveThreshold)
        .add("m_OffsetZ", &Camera2DFollow::m_OffsetZ)
        .add("m_LastTargetPosition", &Camera2DFollow::m_LastTargetPosition)
        .add("m_CurrentVelocity", &Camera2DFollow::m_CurrentVelocity)
        .add("m_LookAheadPos", &Camera2DFollow::m_LookAheadPos)
        .add("isMainMenu", &Camera2DFollow::isMainMenu)
        .add("_camZoom", &Camera2DFollow::_camZoom);
    f.check([](Camera2DFollow& c) {
        return engine::requireAbove("Camera2DFollow.damping", c.damping, 0, 1, "the smoothing time must be positive");
    });
}

engine::Vec3 smoothDamp(engine::Vec3 current, engine::Vec3 goal, engine::Vec3& velocity, float smoothTime,
                        float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Stands in for exp(-x): at x = 1 it gives 1 / 2.715 = 0.368, close to the true value. With dt
    // = 0 it is 1, and the step changes nothing.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const engine::Vec3 change = current - goal;
    const engine::Vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    engine::Vec3 out = goal + (change + temp) * decay;
    // Never past a goal that the step started short of.
    if (glm::dot(goal - current, out - goal) > 0) {
        out = goal;
        // The velocity is cleared too, or the next step would start by carrying on past the goal.
        velocity = engine::Vec3(0);
    }
    return out;
}

void Camera2DFollow::onStart() {
    // A target may also be given later (a respawned tractor); it is then followed from where it is.
    if (target) {
        m_LastTargetPosition = target->position();
        m_OffsetZ = (transform().position() - target->position()).z;
    }
    object().setParent(nullptr, true);
    if (isMainMenu) {
        setCameraHalfHeight(kMenuZoom);
        return;
    }
    engine::Prefs& prefs = runtime().prefs();
    // A setting of 17 gives 17, 10 gives 24 and 34 gives 0, which the check below turns down.
    _camZoom = prefs.hasKey("sliderCam") ? zoomForSetting(prefs.getFloat("sliderCam")) : kDefaultZoom;
    // A stored setting of 34 or more would turn the view inside out.
    if (!(_camZoom > 0)) {
        // NaN also ends up here, since the test is negated.
        engine::logError("stored \"sliderCam\" ", prefs.getFloat("sliderCam"), " gives the camera a half-height of ",
                         _camZoom, "; using ", kDefaultZoom);
        _camZoom = kDefaultZoom;
    }
    setCameraHalfHeight(_camZoom);
}

void Camera2DFollow::onFrame() {
    if (!target) return;
    const float dt = time().deltaTime;
    const engine::Vec3 targetPosition = target->position();
    // Measured per frame, not per second: the default threshold of 0.1 means 6 units per second at
    // 60 frames per second but 3 at 30.
    const float xMoveDelta = (targetPosition - m_LastTargetPosition).x;
    if (std::fabs(xMoveDelta) > lookAheadMoveThreshold) {
        // Jumps to its full length at once and leaves the smoothing to the spring. Going back to 0
        // takes time: 6 seconds from 3 at the default 0.5 per second.
        m_LookAheadPos = engine::Vec3(lookAheadFactor * (xMoveDelta > 0 ? 1.0f : -1.0f), 0, 0);
    } else {
        m_LookAheadPos.x = engine::moveTowards(m_LookAheadPos.x, 0, dt * lookAheadReturnSpeed);
    }
    const engine::Vec3 goal = targetPosition + m_LookAheadPos + engine::Vec3(0, 0, m_OffsetZ);
    const engine::Vec3 from = transform().position();
    engine::Vec3 p = smoothDamp(from, goal, m_CurrentVelocity, damping, dt);
    // The menu camera steps the spring a second time from the same place and sits off to one side.
    if (isMainMenu) p = smoothDamp(from, goal, m_CurrentVelocity, damping, dt) + kMenuOffset;
    transform().setPosition(p);
    m_LastTargetPosition = target->position();
}

void Camera2DFollow::setCameraHalfHeight(float halfHeight) {
    if (auto* camera = get<engine::Camera>()) camera->orthographicSize = halfHeight;
}

} // namespace game
