#pragma once
#include "game/ui/PurchaseBadge.h"

namespace game {

// The badge over the level choice: how many levels not yet bought the stored total pays for.
class PushLevel : public PurchaseBadge {
  public:
    PushLevel() : PurchaseBadge("level") {}
    static void fields(engine::FieldList<PushLevel>& f);
};

} // namespace game
