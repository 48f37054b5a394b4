#pragma once
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

#include <glm/mat4x4.hpp>

namespace engine {

template <class T> class FieldList;
class Draw2D;
class TextCache;
class TextureLibrary;

// What a drawing pass hands to each drawer: the tools and the camera's view.
struct RenderContext {
    Draw2D& draw;
    TextCache& text;
    TextureLibrary& textures;
    CameraView view;

    // Local point of an object with world matrix `m` to the logical canvas.
    Vec2 toScreen(const glm::mat4& m, Vec2 local) const;
    Vec2 toScreen(Vec2 world) const { return view.worldToScreen(world); }
};

// Anything drawn in the world. The scene's renderers draw in ascending sortingOrder, ties in
// creation order; disabled ones and those on inactive objects are skipped.
class Renderer : public Component {
  public:
    int sortingOrder = 0;

    static void fields(FieldList<Renderer>& f);

    virtual void draw(RenderContext& context) = 0;
};

// Drawn over the camera's picture after its image effects, in logical canvas pixels: the UI.
// Implement it on a component; active, enabled ones draw in ascending overlayOrder(), ties in
// creation order.
class ScreenOverlay {
  public:
    virtual ~ScreenOverlay() = default;
    virtual int overlayOrder() const { return 0; }
    virtual void drawOverlay(RenderContext& context) = 0;
};

} // namespace engine
