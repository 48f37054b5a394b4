#pragma once
#include <string>

#include "engine/runtime/Engine.h"

namespace game {

// Opens the store page of one fixed app: `appId` when the scene sets it, else appId of
// content/links.json (read when the button starts).
class AdsBtn : public engine::Component {
  public:
    std::string appId;

    static void fields(engine::FieldList<AdsBtn>& f);
    void onStart() override;
    void OprnUrl();
};

} // namespace game
