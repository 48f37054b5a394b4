#pragma once
#include <ostream>
#include <string>

#include "engine/runtime/Engine.h"

namespace game {

class IGameManager;

// The result panel in words, for runs without a screen (the demo run): written once per run, at the
// end of the frame in which the run's finish banked its points.
class RunReport {
  public:
    explicit RunReport(std::ostream& out) : out_(out) {}

    // Call after every frame of the program.
    void afterFrame(engine::Scene& scene);

    // The run's tallies as the result panel shows them, then the stored total.
    // `saved`: the total is on disk; `waiting`: it is held back by a locked store and will follow.
    static std::string describe(const IGameManager& manager, int newTotal, bool saved = true, bool waiting = false);

  private:
    std::ostream& out_;
    engine::Ref<IGameManager> reported_;
};

} // namespace game
