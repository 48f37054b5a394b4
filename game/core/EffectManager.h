#pragma once
#include "engine/runtime/Engine.h"

namespace game {

// The scene's effect templates. Users copy one into the scene and remove the copy after a time of
// their own; nothing here is pooled.
class EffectManager : public engine::Component {
  public:
    engine::Ref<engine::Object> _blood;
    engine::Ref<engine::Object> _dust;
    engine::Ref<engine::Object> _smoke;
    engine::Ref<engine::Object> _stickFire;
    engine::Ref<engine::Object> _vechicleFair;
    engine::Ref<engine::Object> _hitFire;
    engine::Ref<engine::Object> _explosion;
    engine::Ref<engine::Object> _bullet;

    static void fields(engine::FieldList<EffectManager>& f);
};

} // namespace game
