#pragma once
#include "engine/runtime/Engine.h"

namespace game {

class EffectManager;

// The grinder. A figure's segment that reaches its mouth (a trigger on this object) is torn off the
// figure, and a frame later comes out at `_exit` in loose pieces with a burst of blood. It scores
// nothing itself: the pieces score as they hit things.
class Jernova : public engine::Component {
  public:
    engine::Ref<engine::Object> _exit;
    engine::Ref<EffectManager> _eManager;

    static constexpr float kBloodSeconds = 1.5f;

    static void fields(engine::FieldList<Jernova>& f);

    void onStart() override;
    void onTriggerBegin(const engine::Contact2D& contact) override;

    // Throws the segment, and all that hung from it, out at the exit.
    engine::Routine SpawnFlesh(engine::Ref<engine::Object> g);

  private:
    void bleedAtExit();
    bool _reportedNoBlood = false;
};

} // namespace game
