#pragma once
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/render/MeshRenderer.h"

namespace game {

// Moves whole layer objects against the camera's travel since the scene began, each layer by a
// factor that grows steeply with its index (layer 0 almost stays put, layer 4 outruns the camera).
// A level template cannot point at the match scene's camera, so with no `_cam` set the scene's
// camera is taken when the component starts.
class Paralax : public engine::Component {
  public:
    engine::Ref<engine::Object> _cam;
    engine::Vec3 _camStartPos{0, 0, 0};
    engine::Vec3 _camDefference{0, 0, 0};
    std::vector<engine::Ref<engine::Object>> layers;

    static void fields(engine::FieldList<Paralax>& f);

    // (i³ + i + 1) × 0.025, the sum taken in integers.
    static float factor(int index);

    void onStart() override;
    void onFrame() override;
};

// Keeps its own object on the camera and scrolls the textures of its layer meshes by a fixed
// fraction of the camera's position; the meshes draw behind everything else. Every layer gets the
// same offset, so a layer's tiling decides how fast it seems to move. With no `_cam` set the
// scene's camera is taken, as for Paralax.
class NewParallax : public engine::Component {
  public:
    engine::Ref<engine::Transform> _cam;
    std::vector<engine::Ref<engine::MeshRenderer>> _layers;

    static constexpr int kLayerOrder = -50;
    static constexpr float kScroll = -0.025f;

    static void fields(engine::FieldList<NewParallax>& f);

    void onStart() override;
    void onFrame() override;
};

// The camera the backdrop follows when its field is empty: the scene's camera object, or null.
engine::Object* sceneCameraObject(const engine::Scene& scene);

} // namespace game
