/*
 * Tests derive from the fixture here, load a scene from JSON, step frames and reach objects by
 * name; a name or component that is missing throws, which fails the test.
 */
#pragma once
// Shared by the game's component tests: a runtime with a recording host.
#include <string>

#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"

namespace gametest {

void registerTypes();

class GameTest : public ::testing::Test {
  protected:
    GameTest();
    engine::Runtime rt;
    // Owned by the runtime, so it must not be deleted here.
    engine::RecordingHost* host = nullptr;

    engine::Object& load(const std::string& json, const std::string& file = "test.json");
    void frames(int n, float dt = 1.0f / 60);
    engine::Object& find(const std::string& name);
    template <class T> T& component(const std::string& objectName) {
        T* t = find(objectName).get<T>();
        if (!t) throw std::runtime_error(objectName + " has no such component");
        return *t;
    }
    std::string label(const std::string& objectName) { return component<engine::Text>(objectName).text; }
};

} // namespace gametest
