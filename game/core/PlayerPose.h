#pragma once
#include <vector>

#include "engine/runtime/Engine.h"

namespace game {

// Shows one of the rider's start poses; exactly one of _pose is active. The stored "curPose" carries
// the pose into every new vehicle copy.
class PlayerPose : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Object>> _pose;
    int curPose = 0;

    static void fields(engine::FieldList<PlayerPose>& f);

    void onEnable() override;
    void ShowPose(int count);
    void NextPose();
    void BackPose();
};

} // namespace game
