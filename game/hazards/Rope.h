#pragma once
#include <vector>

#include "engine/runtime/Engine.h"

namespace engine {
class DistanceJoint2D;
class LineRenderer;
} // namespace engine

namespace game {

// A hanging chain built once from a segment template, one segment per point of the line renderer on
// the rope's object, and drawn by that line renderer following the simulated segments.
class Rope : public engine::Component {
  public:
    engine::Ref<engine::LineRenderer> _line;
    int _count = 0;
    // Each copy needs a rigid body and a hinge joint on its root; the hinge of segment 0 keeps what the
    // template gives it (the world when unconnected), every other one joins the segment before.
    engine::Ref<engine::Object> _empty;
    // Index 0 is the first end: the upper one when stepY is positive.
    std::vector<engine::Ref<engine::Object>> units;
    // Optional: a distance joint on another object, hooked to the last segment.
    engine::Ref<engine::DistanceJoint2D> _target;
    float stepX = 1;
    float stepY = 1;

    static void fields(engine::FieldList<Rope>& f);

    void onStart() override;
    void onFrame() override;

    // Builds the chain; called once, from onStart, after `_line`, `_count` and `units` are set.
    void AddRope();
    // Copies the segment positions, relative to the rope's object, into the line's points.
    void RefreshPosition();

  private:
    // Whether `_empty` can make working segments; logs what is missing.
    bool segmentTemplateWorks() const;
    void reportError(const char* field, const std::string& what) const;
};

} // namespace game
