// How often fast bodies pass through terrain and thin obstacles in one step, with Box2D's time of
// impact off (the engine's default), with the engine's sweep for bodies marked continuous, and with
// Box2D's time of impact and bullets. Prints a table; see bench/README.md.
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include <box2d/box2d.h>

#include "engine/runtime/Engine.h"
#include "engine/physics2d/Physics2D.h"

using namespace engine;

namespace {

enum class Mode { Off, Sweep, Toi };
const char* kModeNames[] = {"off", "sweep", "toi"};

struct Target {
    const char* name;
    const char* json;
    bool wall; // crossed along +x, else downwards
};
const Target kTargets[] = {
    {"ground box 1 thick",
     R"({"name": "T", "position": [0, -0.5], "components": [{"type": "BoxCollider2D", "size": [60, 1]}]})",
     false},
    {"ground chain loop",
     R"({"name": "T", "components": [{"type": "PolygonCollider2D", "paths": [[[-30, -1], [30, -1], [30, 0], [-30, 0]]]}]})",
     false},
    {"wall box 0.1 thick",
     R"({"name": "T", "position": [0.05, 5], "components": [{"type": "BoxCollider2D", "size": [0.1, 20]}]})",
     true},
    {"wall box 0.5 thick",
     R"({"name": "T", "position": [0.25, 5], "components": [{"type": "BoxCollider2D", "size": [0.5, 20]}]})",
     true},
};

struct Projectile {
    const char* name;
    const char* collider;
};
const Projectile kProjectiles[] = {
    {"segment 0.13x0.45", R"({"type": "BoxCollider2D", "size": [0.13, 0.45]})"},
    {"wheel r0.4", R"({"type": "CircleCollider2D", "radius": 0.4})"},
    {"shell r0.08", R"({"type": "CircleCollider2D", "radius": 0.08})"},
};
const float kSpeeds[] = {10, 20, 40, 80};
constexpr int kTrials = 16;
constexpr float kDt = 0.02f;

bool tunnels(const Target& target, const Projectile& p, float speed, Mode mode, int trial) {
    LogCapture quiet;
    Runtime rt;
    rt.time().fixedDeltaTime = kDt;
    Physics2D& physics = rt.scene().system<Physics2D>();
    if (mode == Mode::Toi) physics.box2dWorld().SetContinuousPhysics(true);
    SceneFile::loadText(rt.scene(), target.json, "target.json");
    std::mt19937 rng(unsigned(trial * 7919 + int(speed)));
    std::uniform_real_distribution<float> angle(-40, 40), phase(0, 1), spin(-720, 720), tilt(0, 180);
    float a = angle(rng) * kDeg2Rad;
    // The start distance varies by a fraction of one step's travel, so each trial meets the target
    // at another point of the step.
    float distance = 2.5f + phase(rng) * speed * kDt;
    Vec2 dir = target.wall ? Vec2(std::cos(a * 0.5f), std::sin(a * 0.5f)) : Vec2(std::sin(a), -std::cos(a));
    Vec2 start = target.wall ? Vec2(-distance, 5) : Vec2(-dir.x * distance, distance);
    Vec2 v = dir * speed;
    char json[1024];
    std::snprintf(json, sizeof json, R"({"name": "P", "position": [%f, %f], "rotation": %f, "components": [
        {"type": "RigidBody2D", "mass": 0, "continuous": %s, "velocity": [%f, %f], "angularVelocity": %f}, %s]})",
                  start.x, start.y, tilt(rng), mode == Mode::Sweep ? "true" : "false", v.x, v.y, spin(rng),
                  p.collider);
    Object& o = SceneFile::loadText(rt.scene(), json, "projectile.json");
    RigidBody2D& body = *o.get<RigidBody2D>();
    if (mode == Mode::Toi) body.box2dBody()->SetBullet(true);
    for (int i = 0; i < 50; ++i) rt.frame(kDt);
    Vec2 end = body.position();
    return target.wall ? end.x > 0.05f : end.y < -0.5f; // past the near face's half-way
}

} // namespace

int main() {

    std::printf("Bodies passing through out of %d trials per cell (dt %.3f s, approach within +-40 deg)\n\n",
                kTrials, double(kDt));
    std::printf("%-20s %-18s %6s | %5s %5s %5s\n", "target", "body", "m/s", kModeNames[0], kModeNames[1],
                kModeNames[2]);
    for (const Target& t : kTargets)
        for (const Projectile& p : kProjectiles)
            for (float speed : kSpeeds) {
                int through[3] = {0, 0, 0};
                for (int m = 0; m < 3; ++m)
                    for (int trial = 0; trial < kTrials; ++trial)
                        through[m] += tunnels(t, p, speed, Mode(m), trial);
                std::printf("%-20s %-18s %6.0f | %5d %5d %5d\n", t.name, p.name, double(speed), through[0],
                            through[1], through[2]);
            }
    return 0;
}
