/*
 * Moves a character once per frame: input sets direction and speed, then come gravity, a possible
 * jump and the platform's carry, and one call of the mover applies the sum. Hits reported during
 * that call choose the platform that carries the character in the next frame. The steps depend on
 * this order, since they read what earlier steps or the previous move left behind.
 */
#include "game/samples/PlatformerController.h"

#include <cmath>

namespace game {

namespace {
constexpr float kDeadZone = 0.1f;
} // namespace

void PlatformerController::fields(engine::FieldList<PlatformerController>& f) {
    using P = PlatformerController;
    f.add("canControl", &P::canControl)
        .add("movement", &P::movement)
        .add("jump", &P::jump)
        .ref("controller", &P::controller)
        .ref("activePlatform", &P::activePlatform)
        .add("activeLocalPlatformPoint", &P::activeLocalPlatformPoint)
        .add("activeGlobalPlatformPoint", &P::activeGlobalPlatformPoint)
        .add("lastPlatformVelocity", &P::lastPlatformVelocity)
        .add("lastPosition", &P::lastPosition);
    // These names can be called as messages; tryJump() relies on that to reach DidJump().
    f.method("Spawn", &P::Spawn)
        .method("OnDeath", &P::OnDeath)
        .method("SetControllable", &P::SetControllable)
        .method("DidJump", &P::DidJump);
}

void PlatformerController::onCreate() {
    movement.direction =
        transform().transformDirection({0, 0, 1}) * (movement.initFacingDirection ? 1.0f : -1.0f);
    controller = get<engine::CharacterMover>();
    if (!controller)
        engine::logError(scene().name(), ": ", object().path(),
                         ": PlatformerController.controller: no CharacterMover on this object; the character "
                         "cannot move. Add a CharacterMover and an upright CapsuleCollider3D");
    Spawn();
}

void PlatformerController::Spawn() {
    movement.verticalSpeed = 0;
    movement.speed = 0;
}

float PlatformerController::CalculateJumpVerticalSpeed(float targetHeight) const {
    // From v * v = 2 * g * h: a height of 2 under gravity 16 needs a take-off speed of sqrt(64) =
    // 8.
    return std::sqrt(2 * targetHeight * movement.gravity);
}

bool PlatformerController::grounded() const { return controller && controller->isGrounded(); }
float PlatformerController::now() const { return float(time().time); }

void PlatformerController::DidJump() {
    jump.jumping = true;
    jump.reachedApex = false;
    jump.lastTime = now();
    jump.lastStartHeight = transform().position().y;
    // Lies before the start of the clock, so with a timeout of up to 10 seconds a used press
    // cannot start a second jump.
    jump.lastButtonTime = -10;
}

void PlatformerController::onFrame() {
    engine::CharacterMover* mover = controller.get();
    if (!mover) return; // logged when created
    const float dt = time().deltaTime;
    if (!(dt > 0)) return; // paused: nothing moves, and no rate can be measured
    engine::Input& in = scene().input();
    if (canControl && in.pressed("Jump")) jump.lastButtonTime = now();

    updateDirection(dt);
    applyGravity(dt);
    tryJump();
    carryByPlatform(dt);
    // Cleared after the carry and before the move, during which onMoverHit sets it again if the
    // character still stands on something. Otherwise a platform it has left would go on carrying
    // it.
    activePlatform = nullptr;
    // Taken after the carry, so the velocity measured below leaves out the platform's own shift.
    lastPosition = transform().position();

    const engine::Vec3 offset = (movement.direction * movement.speed +
                                 engine::Vec3(0, movement.verticalSpeed, 0) + movement.inAirVelocity) *
                                dt;
    movement.collisionFlags.bits = mover->move(offset); // hits arrive in onMoverHit during the call
    movement.velocity = (transform().position() - lastPosition) / dt;
    if (engine::Transform* platform = activePlatform.get()) {
        // The same point is kept in both spaces, so that carryByPlatform() can tell next frame how
        // far the platform has taken it.
        activeGlobalPlatformPoint = transform().position();
        activeLocalPlatformPoint = platform->inverseTransformPoint(activeGlobalPlatformPoint);
    }
    turn(dt);

    if (grounded()) {
        movement.inAirVelocity = {0, 0, 0};
        if (jump.jumping) {
            jump.jumping = false;
            object().sendMessage("DidLand");
            const engine::Vec3 m = movement.direction * movement.speed + movement.inAirVelocity;
            // Near standstill the old direction stays, because a zero vector cannot be normalized.
            if (glm::dot(m, m) > 0.01f) movement.direction = glm::normalize(m);
        }
    }
}

void PlatformerController::updateDirection(float dt) {
    engine::Input& in = scene().input();
    const float h = canControl ? in.axisRaw("Horizontal") : 0.0f;
    movement.isMoving = std::abs(h) > kDeadZone;
    if (movement.isMoving) movement.direction = {h, 0, 0};
    if (grounded()) {
        const bool walk = canControl && in.held("Fire1");
        const float target = std::min(std::abs(h), 1.0f) * (walk ? movement.walkSpeed : movement.runSpeed);
        // Closes a share of the gap each frame: from 0 towards 6 with smoothing 10 and dt 0.02 the
        // share is 0.2, giving 1.2 and then 2.16. The clamp keeps a long frame from overshooting.
        movement.speed += (target - movement.speed) * std::clamp(movement.speedSmoothing * dt, 0.0f, 1.0f);
        movement.hangTime = 0;
    } else {
        movement.hangTime += dt;
        // In the air `speed` stays as it was at take-off; steering builds up in inAirVelocity,
        // which is cleared on landing.
        if (movement.isMoving)
            movement.inAirVelocity +=
                engine::Vec3(h > 0 ? 1 : -1, 0, 0) * dt * movement.inAirControlAcceleration;
    }
}

// Has to run before tryJump(), because the grounded branch would overwrite a fresh take-off speed.
void PlatformerController::applyGravity(float dt) {
    const bool held = canControl && scene().input().held("Jump");
    // The flag limits the apex message to one per jump.
    if (jump.jumping && !jump.reachedApex && movement.verticalSpeed <= 0) {
        jump.reachedApex = true;
        object().sendMessage("DidJumpReachApex");
    }
    // A held button keeps the jump rising at its speed, up to the extra height or a ceiling.
    const bool extraPower = jump.jumping && held && movement.verticalSpeed > 0 &&
                            transform().position().y < jump.lastStartHeight + jump.extraHeight &&
                            !IsTouchingCeiling();
    if (extraPower) return;
    // On the ground the speed is reset rather than accumulated, so walking off an edge starts a
    // slow fall. The slight downward speed keeps the move directed at the floor, where onMoverHit
    // can find a platform.
    if (grounded())
        movement.verticalSpeed = -movement.gravity * dt;
    else
        movement.verticalSpeed -= movement.gravity * dt;
    movement.verticalSpeed = std::max(movement.verticalSpeed, -movement.maxFallSpeed);
}

void PlatformerController::tryJump() {
    const float t = now();
    // A press stays valid for `timeout` seconds: with 0.2, one made at 3.0 still jumps on a
    // landing at 3.15. repeatTime separately holds back the next take-off.
    if (t >= jump.lastTime + jump.repeatTime && grounded() && jump.enabled &&
        t < jump.lastButtonTime + jump.timeout) {
        movement.verticalSpeed = CalculateJumpVerticalSpeed(jump.height);
        // The jump takes the platform's speed along. carryByPlatform() runs later, so this is the
        // value measured in the previous frame.
        movement.inAirVelocity = lastPlatformVelocity;
        object().sendMessage("DidJump");
    }
}

void PlatformerController::carryByPlatform(float dt) {
    engine::Transform* platform = activePlatform.get();
    if (!platform) {
        lastPlatformVelocity = {0, 0, 0};
        return;
    }
    // Where the stored local point is now, less where it was: this covers a platform that turns as
    // well as one that slides.
    const engine::Vec3 d = platform->transformPoint(activeLocalPlatformPoint) - activeGlobalPlatformPoint;
    transform().setPosition(transform().position() + d);
    lastPlatformVelocity = d / dt;
}

void PlatformerController::turn(float dt) {
    const engine::Vec3 d = movement.direction;
    if (glm::dot(d, d) <= 0.01f) return;
    // Looking along d: the object's forward axis (+z) turned about the vertical.
    const engine::Quat target = glm::angleAxis(std::atan2(d.x, d.z), engine::Vec3(0, 1, 0));
    transform().setRotation(
        glm::slerp(transform().rotation(), target, std::clamp(dt * movement.rotationSmoothing, 0.0f, 1.0f)));
}

void PlatformerController::onMoverHit(const engine::MoverHit& hit) {
    const engine::Vec3 v = hit.moveDirection;
    if (v.y > 0.01f) return;
    // Only a nearly straight downward move onto a nearly level surface counts as standing, which
    // leaves out walls and steep slopes. With several such hits in one move, the last one wins.
    if (v.y < -0.9f && hit.normal.y > 0.9f)
        if (engine::Object* o = hit.object.get()) activePlatform = &o->transform();
}

void PlatformerController::onPhysicsStep() {
    engine::Vec3 p = transform().position();
    // Writes the position only when z has left 0, keeping x and y.
    if (p.z != 0) transform().setPosition({p.x, p.y, 0});
}

} // namespace game
