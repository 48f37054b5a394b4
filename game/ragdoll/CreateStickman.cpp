/*
 * Lets the player drop figures into a running match by touch, limited by a recharge timer. Each
 * frame onFrame first tries to place a figure while "Create" is held, then refills _timer01 and
 * shows it on the buttons. Placing one resets the timer, which keeps a held button from adding a
 * figure every frame. ChangeStick picks the template that AddStick copies, while AddStickHelper
 * works outside both the timer and the selection.
 */
#include "game/ragdoll/CreateStickman.h"

#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/IGameManager.h"

namespace game {

void CreateStickman::fields(engine::FieldList<CreateStickman>& f) {
    f.add("curStick", &CreateStickman::curStick)
        .add("goStick", &CreateStickman::goStick)
        .add("_buttons", &CreateStickman::_buttons)
        .add("_images", &CreateStickman::_images)
        .add("_timer01", &CreateStickman::_timer01)
        .ref("cam", &CreateStickman::cam)
        .ref("_gController", &CreateStickman::_gController)
        .ref("panel", &CreateStickman::panel)
        .ref("handler", &CreateStickman::handler)
        .ref("textHelper", &CreateStickman::textHelper)
        .add("_handler", &CreateStickman::_handler)
        .add("openStick", &CreateStickman::openStick);
    f.method("AddStick", &CreateStickman::AddStick).method("ChangeStick", &CreateStickman::ChangeStick);
}

void CreateStickman::onStart() {
    for (engine::Object* o : scene().findWithTag("MainCamera"))
        if (auto* camera = o->get<engine::Camera>()) {
            cam = camera;
            break;
        }
    _gController = scene().find<IGameManager>();
    engine::Prefs& prefs = runtime().prefs();
    if (prefs.hasKey("openStick"))
        openStick = prefs.getInt("openStick");
    else
        prefs.setInt("openStick", 0);
    // openStick is the highest index left visible: 0 keeps just the first button, 2 keeps the
    // first three.
    for (size_t i = 0; i < _buttons.size(); ++i)
        if (int(i) > openStick && _buttons[i]) _buttons[i]->object().setActive(false);
}

bool CreateStickman::playing() const { return _gController && _gController->play; }

void CreateStickman::onFrame() {
    const bool play = playing();
    if (panel) panel->setActive(play);
    // _handler makes this happen once, so later frames do not show the two objects again if they
    // have been hidden since.
    if (play && !_handler) {
        if (handler) handler->setActive(true);
        if (textHelper) textHelper->setActive(true);
        _handler = true;
    }
    engine::Input& input = runtime().input();
    // Uses the last touch in the list; with no touches the index is -1, which AddStick rejects.
    if (input.held("Create")) AddStick(input.touchCount() - 1);
    if (_timer01 <= 1) _timer01 += time().deltaTime * kRefillPerSecond;

    for (size_t i = 0; i < _buttons.size(); ++i) {
        if (engine::Button* button = _buttons[i].get()) {
            button->setInteractable(_timer01 >= 1);
            engine::Image* image = button->targetGraphic ? button->targetGraphic.get() : button->object().get<engine::Image>();
            if (image) image->color = {1, 1, 1, int(i) == curStick ? 1.0f : kDimmed};
        }
        if (i < _images.size() && _images[i]) _images[i]->fillAmount = _timer01;
    }
}

void CreateStickman::AddStick(int _touch) {
    if (!playing() || _timer01 < 1) return;
    const auto& touches = runtime().input().touches();
    if (_touch < 0 || size_t(_touch) >= touches.size()) return; // "Create" held by a script, no finger
    // ChangeStick stores its index unchecked, so range and empty slots are tested here. The timer
    // is reset only after a copy is made, so a rejected attempt costs no charge.
    if (curStick < 0 || size_t(curStick) >= goStick.size() || !goStick[size_t(curStick)]) return;
    const engine::Vec2 screen = touches[size_t(_touch)].position;
    // The camera's view plane is z = 0 here: figures stand in the plane of the level.
    engine::Vec3 world{screen.x, screen.y, 0};
    if (cam) world = cam->screenToWorldPoint(world);
    engine::Object& copy = scene().copy(*goStick[size_t(curStick)], world, 0);
    scene().remove(copy, kLifetime);
    _timer01 = 0;
}

// Copies the first template whatever is selected, at a position already in world space, and
// neither checks nor resets the timer.
void CreateStickman::AddStickHelper(engine::Vec3 pos) {
    if (goStick.empty() || !goStick[0]) return;
    engine::Object& copy = scene().copy(*goStick[0], pos, 0);
    scene().remove(copy, kHelperLifetime);
}

void CreateStickman::ChangeStick(int _int) { curStick = _int; }

} // namespace game
