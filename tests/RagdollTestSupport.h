#pragma once
// A small match scene for the rag-doll tests: the scene-wide holders, one two-segment figure and a few
// objects to hit it with.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/Engine.h"
#include "engine/physics2d/Physics2D.h"

namespace game {
class Body;
class Enemy;
class IGameManager;
class GameController;
class EffectManager;
} // namespace game

namespace ragdolltest {

struct MatchSetup {
    int level = 0;
    int vehicle = 0;
    bool blood = true;
    bool mainMenu = false;
    bool bloodTemplate = true;
};

// A figure "figure": root (Enemy with `enemyFields`, trigger capsule) -> "spine1" (torso, no hinge) ->
// "arm" (hinged to the torso). Each segment has mass 1, a box, a sprite of `#336699` and a bone overlay.
// `armExtra` and `rootExtra` are spliced into the arm's and the root's component lists (", {...}").
std::string figureJson(const std::string& name, const std::string& enemyFields = "",
                       const std::string& armExtra = "", const std::string& position = "[0, 0]",
                       const std::string& rootExtra = "");

class RagdollScene : public ::testing::Test {
  protected:
    RagdollScene();
    // Loads the holders, `figures` (comma-separated figure objects) and the props, then runs one frame so
    // that every component has started.
    void build(const MatchSetup& setup = {}, const std::string& figures = "");

    void frames(int n);
    // Frames of 1/60 s until `s` seconds of game time have passed (slow motion takes more frames).
    void seconds(float s);

    engine::Scene& scene() { return rt.scene(); }
    // The first object of that name, active or not, not being removed.
    engine::Object& object(const std::string& name);
    game::Body& part(const std::string& figure, const std::string& path);
    game::Enemy& figure(const std::string& name);
    game::IGameManager& manager();
    // Live copies of an effect template (by the template's root name), removal not yet pending.
    int copies(const std::string& effectName);

    // A contact as the physics layer reports it: the first point's normal is straight up, the segment's
    // velocity before the solver is straight down at force / mass, so the impact force is `force`.
    engine::Contact2D contact(game::Body& segment, engine::Object& other, float force) const;
    // Sets the segment's velocity so that its squared speed is `speedSquared` (what a flash scores on).
    void moving(game::Body& segment, float speedSquared);
    // Contact with the given impact force and squared speed, delivered straight to the segment.
    void hit(game::Body& segment, const std::string& other, float force, float speedSquared = 0);

    engine::LogCapture log;
    engine::Runtime rt;
};

} // namespace ragdolltest
