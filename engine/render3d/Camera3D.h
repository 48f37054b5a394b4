#pragma once
#include <vector>

#include <SDL2/SDL_render.h>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace engine {

// A perspective view of the scene's ShapeRenderer3D solids, drawn through the 2D draw list as one
// flat-shaded mesh: triangles facing away are dropped, the rest are lit by one directional light
// and painted far to near. It looks along its object's -z (its up is the object's +y) and, as a
// Renderer, draws at its sortingOrder (low by default, so 2D drawing and the UI go on top).
// Triangles reaching behind the near plane are left out rather than clipped.
class Camera3D : public Renderer {
  public:
    static void fields(FieldList<Camera3D>& f);
    Camera3D() { sortingOrder = -1000; }

    float fieldOfView = 60; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 500;
    Color backgroundColor{0.55f, 0.75f, 0.95f, 1};
    Color horizonColor{0.85f, 0.9f, 0.95f, 1};
    Vec3 lightDirection{-0.4f, -1, -0.6f}; // the way the light travels, world space
    float ambient = 0.35f;

    void draw(RenderContext& context) override;

    // A world point on the logical canvas (x, y) with its distance in front of the camera (z);
    // z <= 0 is behind.
    Vec3 worldToScreen(Vec3 world) const;

  private:
    struct Face {
        int order;
        float depth;
        int first; // index into the projected vertices
        Color color;
    };
    std::vector<Face> faces_;
    std::vector<Vec2> projected_;
    std::vector<Vec2> positions_;
    std::vector<Color> colors_;
    std::vector<int> triangles_;
};

// Keeps its object (a Camera3D) at `offset` from the target, in world axes, looking at the target.
class CameraFollow3D : public Component {
  public:
    static void fields(FieldList<CameraFollow3D>& f);

    Ref<Object> target;
    Vec3 offset{0, 3, 12};
    float smoothing = 5; // per second; 0 snaps

    void onStart() override;
    void onFrame() override;

  private:
    void follow(float fraction);
};

} // namespace engine
