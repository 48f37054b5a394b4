#pragma once
// Shared by the game's component tests: a stand-in text label and a runtime with a recording host.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace gametest {

// Anything with a string field "text" is a text widget to the match core.
class TestLabel : public engine::Component {
  public:
    std::string text;
    static void fields(engine::FieldList<TestLabel>& f) { f.add("text", &TestLabel::text); }
};

// Game types plus the test's own.
void registerTypes();

class GameTest : public ::testing::Test {
  protected:
    GameTest();
    engine::Runtime rt;
    engine::RecordingHost* host = nullptr;

    engine::Object& load(const std::string& json, const std::string& file = "test.json");
    void frames(int n, float dt = 1.0f / 60);
    engine::Object& find(const std::string& name);
    template <class T> T& component(const std::string& objectName) {
        T* t = find(objectName).get<T>();
        if (!t) throw std::runtime_error(objectName + " has no such component");
        return *t;
    }
    std::string label(const std::string& objectName) { return component<TestLabel>(objectName).text; }
};

} // namespace gametest
