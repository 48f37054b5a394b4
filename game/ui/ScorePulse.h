#pragma once
#include <string>

#include "engine/runtime/Engine.h"

namespace game {

// Makes a live counter tick visibly: whenever the text on this object changes, the text swells and
// settles back (real time, so it shows in slow motion too). For the run's score on the match screen.
class ScorePulse : public engine::Component {
  public:
    float swell = 1.18f;    // scale at the moment of the change
    float settleTime = 0.3f; // seconds back to normal size

    static void fields(engine::FieldList<ScorePulse>& f);

    void onFrame() override;

  private:
    std::string _last;
    float _age = 1e9f;
};

} // namespace game
