#pragma once
#include "engine/runtime/Engine.h"

namespace game {

class IGameManager;

// The point total the scene works with and the blood switch. Purchases and the finish change
// totalScore and write it back to the stored "totalScore".
class GameController : public engine::Component {
  public:
    int totalScore = 0;
    int currentScore = 0; // the match manager's curentScore, every frame
    engine::Ref<IGameManager> _iManager;
    bool _pause = false;
    bool onBlood = true;

    static void fields(engine::FieldList<GameController>& f);

    void onStart() override;
    void onFrame() override;

    // Banks a change of the total (a finished run's points, minus a price): the in-memory total moves
    // and is stored under "totalScore".
    void ChangeTotal(int delta);

    // Points earned outside a run (a rewarded video): adds them to the stored total and to the
    // in-memory total of every game controller in `scene`, so that a later finish or purchase, which
    // writes its in-memory total, keeps them. Returns the new stored total.
    static int GrantReward(engine::Scene& scene, int points);
};

} // namespace game
