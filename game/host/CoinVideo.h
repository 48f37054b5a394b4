#pragma once
#include <string>

#include "engine/runtime/Engine.h"

namespace game {

// The in-match rewarded video: a binding asks for it, the host answers CoinVideo_CallBack on this
// component's object (the scene names that object in the host's settings).
class CoinVideo : public engine::Component {
  public:
    static void fields(engine::FieldList<CoinVideo>& f);
    void CoinVideo111();
    // One answer, one reward; the string is ignored.
    void CoinVideo_CallBack(std::string answer);
};

} // namespace game
