/*
 * Builds a chain of hinged segment copies at start-up and feeds their positions to a line renderer
 * each frame. The line's point count decides the number of segments, and `units` links the two
 * halves: AddRope fills it, RefreshPosition reads it. If a check fails at start-up, no chain is
 * built.
 */
#include "game/hazards/Rope.h"

#include "engine/physics2d/Physics2D.h"
#include "engine/render/LineRenderer.h"

namespace game {

void Rope::fields(engine::FieldList<Rope>& f) {
    f.ref("_line", &Rope::_line)
        .add("_count", &Rope::_count)
        .ref("_empty", &Rope::_empty)
        .ref("units", &Rope::units)
        .ref("_target", &Rope::_target)
        .add("stepX", &Rope::stepX)
        .add("stepY", &Rope::stepY);
}

void Rope::reportError(const char* field, const std::string& what) const {
    engine::logError(scene().name(), ": ", object().path(), ": Rope.", field, ": ", what);
}

void Rope::onStart() {
    _line = get<engine::LineRenderer>();
    if (!_line) {
        reportError("_line", "no LineRenderer on the rope's object; add one with a point per segment");
        return;
    }
    _count = _line->positionCount();
    // Filled with empty references first, so AddRope can write by index and a rope without a
    // working template leaves the line's points untouched.
    units.assign(size_t(_count), engine::Ref<engine::Object>());
    if (_count == 0) {
        reportError("_count", "the LineRenderer has no points; give it one point per segment");
        return;
    }
    if (!segmentTemplateWorks()) return;
    AddRope();
}

bool Rope::segmentTemplateWorks() const {
    if (!_empty) {
        reportError("_empty", "no segment template; set one with a RigidBody2D and a HingeJoint2D");
        return false;
    }
    const bool body = _empty->get<engine::RigidBody2D>() != nullptr;
    const bool hinge = _empty->get<engine::HingeJoint2D>() != nullptr;
    if (body && hinge) return true;
    reportError("_empty", "the segment template " + _empty->path() + " has no " +
                              (body ? "HingeJoint2D" : hinge ? "RigidBody2D" : "RigidBody2D or HingeJoint2D") +
                              " on its root; the rope builds no chain");
    return false;
}

void Rope::AddRope() {
    const engine::Vec3 origin = transform().localPosition();
    const float count = float(_count);
    for (int i = 0; i < _count; ++i) {
        // Both offsets start at the segment count and shrink by one step each: with 5 segments and
        // steps of 1, segment 0 is offset by (5, 5) and segment 4 by (1, 1).
        const float x = count - float(i) * stepX;
        const float y = count - float(i) * stepY;
        const engine::Vec3 at = origin + engine::Vec3(0, 1, 0) * y + engine::Vec3(1, 0, 0) * x;
        // Copied straight onto its place: a hinge to the world is made as the copy is, at the copy's pose,
        // and moving the segment afterwards would leave its pin behind.
        engine::Object& unit = scene().copy(*_empty, at, _empty->transform().localRotationZ(), &object());
        units[size_t(i)] = &unit;
        // Segments are made in order, so the one before already exists and its body can be joined;
        // segment 0 has none before it.
        if (i > 0) {
            auto* hinge = unit.get<engine::HingeJoint2D>();
            engine::Object* previous = units[size_t(i - 1)].get();
            if (hinge && previous) hinge->setConnectedBody(previous->get<engine::RigidBody2D>());
        }
        // With a single segment, segment 0 is also the last and takes the target.
        if (i == _count - 1 && _target) _target->setConnectedBody(unit.get<engine::RigidBody2D>());
    }
}

void Rope::onFrame() { RefreshPosition(); }

void Rope::RefreshPosition() {
    if (!_line) return;
    // A segment removed by something else leaves its last drawn point where it was.
    const int n = std::min(_count, int(units.size()));
    for (int i = 0; i < n; ++i)
        if (engine::Object* unit = units[size_t(i)].get())
            _line->setPosition(i, transform().inverseTransformPoint(unit->transform().position()));
}

} // namespace game
