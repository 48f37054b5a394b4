#pragma once
#include <vector>

#include "engine/runtime/Engine.h"
#include "game/core/TextWidget.h"

namespace engine {
class Image;
} // namespace engine

namespace game {

// The pre-run panel says what is chosen: the chosen vehicle's button stands out (the others are
// dimmed) and the pose label names the rider's pose, as the vehicle template names it.
class RideChoice : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Image>> _vehicles; // by vehicle index
    TextRef _poseLabel;
    float dimmed = 0.45f; // alpha of the buttons not chosen

    static void fields(engine::FieldList<RideChoice>& f);

    void onFrame() override;
};

} // namespace game
