#pragma once
#include <vector>

#include "engine/runtime/Engine.h"

namespace engine {
class Button;
class Camera;
class Image;
} // namespace engine

namespace game {

class IGameManager;

// Drops extra figures into a running level where the player touches (or clicks) the world. The
// figure buttons choose which; a placement empties the cooldown, which refills over two seconds of
// game time and is drawn on each button as a filling image.
class CreateStickman : public engine::Component {
  public:
    int curStick = 0;
    std::vector<engine::Ref<engine::Object>> goStick; // figure templates, one per button
    std::vector<engine::Ref<engine::Button>> _buttons;
    std::vector<engine::Ref<engine::Image>> _images;
    float _timer01 = 1; // 0 right after a placement, ready at 1
    engine::Ref<engine::Camera> cam;
    engine::Ref<IGameManager> _gController;
    engine::Ref<engine::Object> panel;
    engine::Ref<engine::Object> handler;
    engine::Ref<engine::Object> textHelper;
    bool _handler = false;
    int openStick = 0; // highest button index offered, from the stored "openStick"

    static constexpr float kRefillPerSecond = 0.5f;
    static constexpr float kLifetime = 3.0f;       // game seconds a placed figure stays
    static constexpr float kHelperLifetime = 5.0f; // the hint's demonstration figure
    static constexpr float kDimmed = 0.5f;          // alpha of the buttons not selected

    static void fields(engine::FieldList<CreateStickman>& f);

    void onStart() override;
    void onFrame() override;

    // Places the selected figure under touch number `_touch`; does nothing without such a touch.
    void AddStick(int _touch);
    // Places figure 0 at `pos`, cooldown untouched.
    void AddStickHelper(engine::Vec3 pos);
    void ChangeStick(int _int);

  private:
    bool playing() const;
};

} // namespace game
