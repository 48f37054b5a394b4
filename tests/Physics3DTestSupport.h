#pragma once
// A small 3D world for the physics tests: scenes from JSON text, one frame = one physics step, and
// a probe that records the 3D contact and trigger hooks its object receives.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/physics3d/Physics3D.h"

namespace phys3test {

struct Hit3 {
    std::string hook; // "begin", "end", "triggerBegin", "triggerStay", "triggerEnd"
    std::string other;
    int step;
};

class ContactProbe3D : public engine::Component {
  public:
    std::vector<Hit3> hits;
    int step = 0;
    void onPhysicsStep() override { ++step; }
    void onContactBegin3D(const engine::Contact3D& c) override { record("begin", c); }
    void onContactEnd3D(const engine::Contact3D& c) override { record("end", c); }
    void onTriggerBegin3D(const engine::Contact3D& c) override { record("triggerBegin", c); }
    void onTriggerStay3D(const engine::Contact3D& c) override { record("triggerStay", c); }
    void onTriggerEnd3D(const engine::Contact3D& c) override { record("triggerEnd", c); }
    int count(const std::string& hook) const {
        int n = 0;
        for (auto& h : hits) n += h.hook == hook;
        return n;
    }

  private:
    void record(const char* hook, const engine::Contact3D& c) {
        hits.push_back({hook, c.otherObject ? c.other().name() : "?", step});
    }
};

class Physics3DTest : public ::testing::Test {
  protected:
    Physics3DTest() { engine::Registry::global().add<ContactProbe3D>("ContactProbe3D"); }
    engine::Runtime rt;
    engine::Scene& scene() { return rt.scene(); }
    engine::Physics3D& physics() { return scene().system<engine::Physics3D>(); }
    engine::Object& load(const std::string& json) { return engine::SceneFile::loadText(scene(), json, "test.json"); }
    engine::Object& obj(const std::string& name) {
        engine::Object* o = scene().findObject(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    template <class T> T& get(const std::string& name) {
        T* t = obj(name).get<T>();
        EXPECT_NE(t, nullptr) << name;
        return *t;
    }
    // One frame of exactly one physics step (fixedDeltaTime 0.02).
    void steps(int n) {
        for (int i = 0; i < n; ++i) rt.frame(rt.time().fixedDeltaTime);
    }
};

// A wide static floor whose top is at y = 0.
inline const char* kFloor3 =
    R"({"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider3D", "size": [100, 1, 100]}]})";

} // namespace phys3test
