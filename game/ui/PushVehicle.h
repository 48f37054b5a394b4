#pragma once
#include "game/ui/PurchaseBadge.h"

namespace game {

// The badge over the vehicle choice: how many vehicles not yet bought the stored total pays for.
class PushVehicle : public PurchaseBadge {
  public:
    PushVehicle() : PurchaseBadge("vehicle") {}
    static void fields(engine::FieldList<PushVehicle>& f);
};

} // namespace game
