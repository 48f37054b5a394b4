#pragma once
// A small vehicle on flat ground for the vehicle tests: the match objects, the vehicle loader with one
// test vehicle, and helpers to hold the on-screen buttons.
#include <string>

#include "GameTestSupport.h"
#include "engine/physics2d/Physics2D.h"
#include "game/core/IGameManager.h"
#include "game/core/TransportManager.h"
#include "game/vehicles/carController.h"

namespace vehicletest {

// Body with the controller and an engine sound, two wheels on axles welded to the body (the wheels
// carry the ground sensors) and a cage on top. Wheels stand on y = -0.7.
inline const char* kTestCar = R"({
  "name": "car",
  "components": [{"type": "IgnoreSelfCollision"}],
  "children": [
    {"name": "Body", "layer": 9, "components": [
      {"type": "RigidBody2D", "mass": 2},
      {"type": "BoxCollider2D", "size": [2, 0.4]},
      {"type": "carController", "frontwheel": {"ref": "FrontAxle", "component": "WheelJoint2D"},
       "backwheel": {"ref": "BackAxle", "component": "WheelJoint2D"},
       "stepSpeed": 10, "speedF": 50, "speedB": 30, "torqueF": 7, "torqueB": 9},
      {"type": "SoundSource", "clip": {"clip": "engine"}, "loop": true}]},
    {"name": "FrontWheel", "position": [0.8, -0.4], "components": [
      {"type": "RigidBody2D", "mass": 0.5}, {"type": "CircleCollider2D", "radius": 0.3},
      {"type": "ChassisConnect"}]},
    {"name": "BackWheel", "position": [-0.8, -0.4], "components": [
      {"type": "RigidBody2D", "mass": 0.5}, {"type": "CircleCollider2D", "radius": 0.3},
      {"type": "ChassisConnect"}]},
    {"name": "FrontAxle", "position": [0.8, -0.4], "components": [
      {"type": "RigidBody2D", "mass": 0.2},
      {"type": "FixedJoint2D", "connectedBody": {"ref": "Body", "component": "RigidBody2D"}},
      {"type": "WheelJoint2D", "connectedBody": {"ref": "FrontWheel", "component": "RigidBody2D"},
       "suspension": {"frequency": 6}}]},
    {"name": "BackAxle", "position": [-0.8, -0.4], "components": [
      {"type": "RigidBody2D", "mass": 0.2},
      {"type": "FixedJoint2D", "connectedBody": {"ref": "Body", "component": "RigidBody2D"}},
      {"type": "WheelJoint2D", "connectedBody": {"ref": "BackWheel", "component": "RigidBody2D"},
       "suspension": {"frequency": 6}}]}
  ]
})";

// Match objects and the vehicle loader; `extra` is appended to the scene's children.
inline std::string matchScene(const std::string& extra = "", bool ground = true) {
    std::string s = R"({"name": "Match", "children": [
      {"name": "GameManager", "components": [{"type": "IGameManager"}, {"type": "GameController"},
        {"type": "TransportManager", "transport": [{"template": "test/car"}]}]},
      {"name": "Camera", "components": [{"type": "Camera2DFollow"}]})";
    if (ground)
        s += R"(, {"name": "Ground", "layer": 11, "tag": "Concrete", "position": [0, -1.2],
                  "components": [{"type": "BoxCollider2D", "size": [400, 1]}]})";
    if (!extra.empty()) s += ", " + extra;
    return s + "]}";
}

class VehicleTest : public gametest::GameTest {
  protected:
    void start(const std::string& extra = "", bool ground = true, const char* car = kTestCar) {
        rt.templates().add("test/car", car);
        load(matchScene(extra, ground));
    }
    engine::Object& vehicle() { return *component<game::TransportManager>("GameManager").curCar; }
    game::carController& car() { return *vehicle().getInChildren<game::carController>(); }
    game::IGameManager& manager() { return component<game::IGameManager>("GameManager"); }
    engine::RigidBody2D& body() { return *car().object().get<engine::RigidBody2D>(); }
    engine::WheelJoint2D& frontJoint() { return *car().frontwheel; }
    engine::WheelJoint2D& backJoint() { return *car().backwheel; }
    void hold(const std::string& button, bool down = true) {
        rt.input().setHeld(engine::InputSource::Script, button, down);
    }
    void releaseAll() {
        for (const char* b : {"Jump", "Brake", "Boom", "Turn"}) hold(b, false);
    }
    void noGravity() { rt.scene().system<engine::Physics2D>().setGravity({0, 0}); }
};

} // namespace vehicletest
