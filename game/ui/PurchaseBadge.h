#pragma once
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "game/core/GameController.h"

namespace game {

// What the level and the vehicle badges share: the count of items not yet bought that the stored total
// pays for. Entry i of `price` is the item stored under the prefix followed by i + 1.
class PurchaseBadge : public engine::Component {
  public:
    engine::Ref<engine::Object> _push; // the badge, with its count label in its subtree
    std::vector<int> price;
    int _avaliable = 0;
    engine::Ref<GameController> _gController;
    int _totalScore = 0;

    void onStart() override;
    void onFrame() override;

    void RefreshPurchase();

  protected:
    explicit PurchaseBadge(const char* prefix) : prefix_(prefix) {}

    template <class T> static void badgeFields(engine::FieldList<T>& f) {
        f.ref("_push", static_cast<engine::Ref<engine::Object> T::*>(&T::_push))
            .add("price", static_cast<std::vector<int> T::*>(&T::price))
            .add("_avaliable", static_cast<int T::*>(&T::_avaliable))
            .ref("_gController", static_cast<engine::Ref<GameController> T::*>(&T::_gController))
            .add("_totalScore", static_cast<int T::*>(&T::_totalScore));
        f.method("RefreshPurchase", static_cast<void (T::*)()>(&T::RefreshPurchase));
    }

  private:
    const char* prefix_;
    int countedFor_ = 0; // the controller's total at the last count
};

} // namespace game
