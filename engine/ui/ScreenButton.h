#pragma once
#include <set>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

template <class T> class FieldList;

// An on-screen control: holds the virtual button `button` ("Jump", "Brake", ...) from a pointer's
// down on it until that pointer comes up, wherever it has moved meanwhile. Several controls may
// hold the same button; it is released when the last lets go or is switched off.
class ScreenButton : public Component, public PointerHandler {
  public:
    std::string button;

    static void fields(FieldList<ScreenButton>& f);
    void onCreate() override;
    void onDisable() override;

    bool holding() const { return !pointers_.empty(); }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

  private:
    void release();
    std::set<int> pointers_;
    std::string heldName_; // the name held, should content rename the button meanwhile
};

} // namespace engine
