/*
 * Bodies of the shared fixture: the constructor registers the types and installs the host, so that
 * a derived test can load scenes straight away.
 */
#include "GameTestSupport.h"

#include "game/GameTypes.h"

namespace gametest {

void registerTypes() { game::registerGameTypes(); }

GameTest::GameTest() {
    registerTypes();
    auto recording = std::make_unique<engine::RecordingHost>();
    // Read before the move, after which the runtime owns the host and this pointer only observes
    // it.
    host = recording.get();
    rt.setHost(std::move(recording));
}

engine::Object& GameTest::load(const std::string& json, const std::string& file) {
    return engine::SceneFile::loadText(rt.scene(), json, file);
}

void GameTest::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) rt.frame(dt);
}

engine::Object& GameTest::find(const std::string& name) {
    // Inactive objects too: tests look at what was hidden.
    for (auto& o : rt.scene().objects())
        if (o->name() == name && !o->removalPending()) return *o;
    throw std::runtime_error("no object " + name);
}

} // namespace gametest
