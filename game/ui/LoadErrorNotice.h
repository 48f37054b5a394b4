#pragma once
#include <string>

#include "engine/runtime/Engine.h"

namespace game {

// After a scene that failed to load sends the player back to the menu, shows the reason there (the
// content error: file, object path and field), so it is seen where it happened and not only in the log.
class LoadErrorNotice {
  public:
    // Call after every frame of the program.
    void afterFrame(engine::Runtime& rt);

  private:
    engine::Ref<engine::Object> shown_;
};

// Puts the message at the top of the menu's canvas; returns the notice's object (null without a canvas).
engine::Object* showLoadError(engine::Scene& menu, const std::string& message);

} // namespace game
