#pragma once
#include <functional>
#include <set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiBinding.h"

namespace engine {

template <class T> class FieldList;
class Image;

// A click fires on the up of a pointer that went down on the button, when it comes up over it.
// Pressed, the button tints its graphic darker and shrinks a little about its pivot (which takes a
// UiRect on the button's own object).
class Button : public Component, public PointerHandler {
  public:
    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.72f, 0.72f, 0.72f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
    float pressedScale = 0.94f;
    // The image tinted by state; the object's own Image when unset.
    Ref<Image> targetGraphic;
    std::vector<UiBinding> onClick;

    static void fields(FieldList<Button>& f);
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

    int addListener(std::function<void()> fn) { return listeners_.add(std::move(fn)); }
    bool removeListener(int id) { return listeners_.remove(id); }
    // Code listeners and content bindings alike.
    void removeAllListeners();

    // Fires the listeners as a tap would; false (nothing fired) when not interactable or not active.
    bool click();
    bool pressed() const { return !pointers_.empty(); }
    void setInteractable(bool on);

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

  private:
    void applyLook();
    Image* graphic() const;
    UiListeners<> listeners_;
    std::set<int> pointers_;
};

} // namespace engine
