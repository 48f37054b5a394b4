#pragma once
// A small world for the physics tests: scenes from JSON text, one frame = one physics step, and a
// probe that records every contact and trigger hook its object receives.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include <box2d/box2d.h>

#include "engine/physics2d/Physics2D.h"

namespace phystest {

struct Hit {
    std::string hook;  // "begin", "end", "triggerBegin", "triggerStay", "triggerEnd"
    std::string self;  // this collider's object
    std::string other; // the other object
    engine::Contact2D contact;
    int step;
};

// Records the hooks; `onHit` lets a test act inside a hook.
class ContactProbe : public engine::Component {
  public:
    std::vector<Hit> hits;
    std::function<void(ContactProbe&, const Hit&)> onHit;
    int step = 0;
    void onPhysicsStep() override { ++step; }
    void onContactBegin(const engine::Contact2D& c) override { record("begin", c); }
    void onContactEnd(const engine::Contact2D& c) override { record("end", c); }
    void onTriggerBegin(const engine::Contact2D& c) override { record("triggerBegin", c); }
    void onTriggerStay(const engine::Contact2D& c) override { record("triggerStay", c); }
    void onTriggerEnd(const engine::Contact2D& c) override { record("triggerEnd", c); }
    int count(const std::string& hook) const {
        int n = 0;
        for (auto& h : hits) n += h.hook == hook;
        return n;
    }

  private:
    void record(const char* hook, const engine::Contact2D& c) {
        Hit h{hook, c.collider ? c.collider->object().name() : "?", c.otherObject ? c.other().name() : "?", c,
              step};
        hits.push_back(h);
        if (onHit) onHit(*this, h);
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest() { engine::Registry::global().add<ContactProbe>("ContactProbe"); }
    engine::Runtime rt;
    engine::Scene& scene() { return rt.scene(); }
    engine::Physics2D& physics() { return scene().system<engine::Physics2D>(); }
    engine::Object& load(const std::string& json) {
        return engine::SceneFile::loadText(scene(), json, "test.json");
    }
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
    void stepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) steps(1);
    }
};

// A wide static ground whose top is at y = 0.
inline const char* kGround =
    R"({"name": "Ground", "position": [0, -0.5], "components": [{"type": "BoxCollider2D", "size": [200, 1]}]})";

} // namespace phystest
