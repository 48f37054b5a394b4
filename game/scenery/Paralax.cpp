/*
 * Two ways to move a backdrop with the camera: Paralax places whole layer objects, and NewParallax
 * scrolls textures. Both settle on a camera in onStart, falling back to the scene's own, and do
 * nothing per frame without one. Both compute each frame from the camera's position alone, so no
 * error builds up.
 */
#include "game/scenery/Paralax.h"

#include "engine/render/Camera.h"

namespace game {

engine::Object* sceneCameraObject(const engine::Scene& scene) {
    engine::Camera* camera = engine::Camera::main(scene);
    return camera ? &camera->object() : nullptr;
}

namespace {

void reportNoCamera(const engine::Component& c, const char* field) {
    engine::logError(c.scene().name(), ": ", c.object().path(), ": ", c.typeName(), ".", field,
                     ": not set and the scene has no camera; the layers stay where they are");
}

} // namespace

void Paralax::fields(engine::FieldList<Paralax>& f) {
    f.ref("_cam", &Paralax::_cam)
        .add("_camStartPos", &Paralax::_camStartPos)
        .add("_camDefference", &Paralax::_camDefference)
        .ref("layers", &Paralax::layers);
}

float Paralax::factor(int index) {
    // Widened before cubing, as a 32-bit int would overflow from index 1291 on. Index 2 gives 11 ×
    // 0.025 = 0.275, index 4 gives 69 × 0.025 = 1.725.
    const long long i = index;
    return float(i * i * i + i + 1) * 0.025f;
}

void Paralax::onStart() {
    if (!_cam) _cam = sceneCameraObject(scene());
    if (!_cam) {
        reportNoCamera(*this, "_cam");
        return;
    }
    _camStartPos = _cam->transform().position();
    for (size_t i = 0; i < layers.size(); ++i)
        if (!layers[i])
            engine::logError(scene().name(), ": ", object().path(), ": Paralax.layers[", i,
                             "]: not set; the other layers keep their factors");
}

void Paralax::onFrame() {
    if (!_cam) return;
    // Start minus present, so layers move against the camera: 10 units to the right gives -10, and
    // layer 2 goes to x = -2.75. The product is the layer's whole world position, not a step added
    // to it.
    _camDefference = _camStartPos - _cam->transform().position();
    for (size_t i = 0; i < layers.size(); ++i)
        // A layer removed since the start leaves its index, and so the others' factors, as they were.
        if (layers[i]) layers[i]->transform().setPosition(_camDefference * factor(int(i)));
}

void NewParallax::fields(engine::FieldList<NewParallax>& f) {
    f.ref("_cam", &NewParallax::_cam).ref("_layers", &NewParallax::_layers);
}

void NewParallax::onStart() {
    if (!_cam)
        if (engine::Object* camera = sceneCameraObject(scene())) _cam = &camera->transform();
    if (!_cam) reportNoCamera(*this, "_cam");
    for (auto& layer : _layers)
        if (layer) layer->sortingOrder = kLayerOrder;
}

void NewParallax::onFrame() {
    if (!_cam) return;
    const engine::Vec3 camera = _cam->position();
    for (auto& layer : _layers) {
        // The offset is set afresh, not added up: a camera at x = 40 gives -1.
        if (!layer) continue;
        // Each renderer owns its material, so layers never share a scroll.
        layer->material.textureOffset = engine::Vec2(kScroll * camera.x, kScroll * camera.y);
        transform().setPosition(engine::Vec3(camera.x, camera.y, 0));
    }
}

} // namespace game
