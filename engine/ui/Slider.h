#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiBinding.h"

namespace engine {

template <class T> class FieldList;
class UiRect;

// A horizontal slider over its rect: a press or drag sets the value from the pointer's x. The fill
// rect stretches from the left edge to the value and the handle rect is pinned at it.
class Slider : public Component, public PointerHandler {
  public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    bool interactable = true;
    Ref<UiRect> fillRect;
    Ref<UiRect> handleRect;
    // Bindings without an arg get the new value.
    std::vector<UiBinding> onValueChanged;

    static void fields(FieldList<Slider>& f);
    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDisable() override { dragging_ = -1; }

    // Clamped to the range (and rounded with wholeNumbers); listeners fire when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // 0..1 along the range.
    float normalizedValue() const;

    int addListener(std::function<void(float)> fn) { return listeners_.add(std::move(fn)); }
    bool removeListener(int id) { return listeners_.remove(id); }
    void removeAllListeners();

    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

  private:
    float constrain(float v) const;
    void setFromPointer(const PointerEvent& e);
    void updateVisuals();
    UiListeners<float> listeners_;
    int dragging_ = -1;
};

} // namespace engine
