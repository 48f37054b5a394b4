#pragma once
#include <vector>

#include "engine/runtime/Engine.h"

namespace game {

class Enemy;

// A figure stacked on others: it drops in the frame in which any figure of its list is knocked.
class PyramideStick : public engine::Component {
  public:
    std::vector<engine::Ref<Enemy>> _pForse;
    bool activate = false;

    static void fields(engine::FieldList<PyramideStick>& f);

    void onFrame() override;
};

} // namespace game
