#pragma once
// Conversions at the Box2D boundary: vectors, degrees, and handles kept in Box2D user data.
#include <cstdint>

#include <box2d/box2d.h>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

inline b2Vec2 toB2(Vec2 v) { return b2Vec2(v.x, v.y); }
inline Vec2 fromB2(const b2Vec2& v) { return Vec2(v.x, v.y); }

inline uintptr_t packHandle(Handle h) { return (uintptr_t(h.index) << 32) | h.generation; }
inline Handle unpackHandle(uintptr_t p) { return Handle{uint32_t(p >> 32), uint32_t(p & 0xffffffffu)}; }

template <class T> Ref<T> refFromUserData(uintptr_t p) {
    Ref<T> r;
    r.setHandle(unpackHandle(p));
    return r;
}

} // namespace engine
