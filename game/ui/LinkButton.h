#pragma once
#include <string>

#include "engine/runtime/Engine.h"

namespace game {

// Opens the address the scene gives it; a failure to open shows on OpenFailNote and in the log.
class LinkButton : public engine::Component {
  public:
    std::string URL;

    static void fields(engine::FieldList<LinkButton>& f);
    void OnClick();
};

} // namespace game
