#pragma once
#include <string>

#include "engine/runtime/Engine.h"

namespace game {

// Gives the first text label of its subtree the word for `Key` in the current language.
class LocaleString : public engine::Component {
  public:
    std::string Key;

    static void fields(engine::FieldList<LocaleString>& f);
    void onStart() override { RefreshString(); }

    void RefreshString();
};

} // namespace game
