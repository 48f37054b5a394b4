/*
 * Draws solid shapes as a painter would, without a depth buffer, and moves a camera after a
 * target. Each draw projects the vertices of every enabled shape, drops triangles that cannot be
 * seen, lights the rest, sorts them and hands them over as a single 2D mesh. The member vectors
 * are scratch space, emptied and refilled by each draw so that their memory is reused.
 * worldToScreen() shares the projection with draw(), so points it returns line up with the drawn
 * solids. The follower only writes its object's position and rotation, which the camera reads when
 * it next draws.
 */
#include "engine/render3d/Camera3D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Draw2D.h"
#include "engine/render/OffscreenCanvas.h"
#include "engine/render3d/ShapeRenderer3D.h"

namespace engine {

void Camera3D::fields(FieldList<Camera3D>& f) {
    f.base<Renderer>();
    f.add("fieldOfView", &Camera3D::fieldOfView)
        .add("nearClip", &Camera3D::nearClip)
        .add("farClip", &Camera3D::farClip)
        .add("backgroundColor", &Camera3D::backgroundColor)
        .add("horizonColor", &Camera3D::horizonColor)
        .add("lightDirection", &Camera3D::lightDirection)
        .add("ambient", &Camera3D::ambient);
    f.check([](Camera3D& c) -> std::optional<ContentFix> {
        // Written as the accepted range, so a NaN fails it as well and is replaced by 60.
        if (c.fieldOfView > 1 && c.fieldOfView < 179) return std::nullopt;
        c.fieldOfView = 60;
        return ContentFix{"Camera3D.fieldOfView", "must lie between 1 and 179 degrees; using 60"};
    });
    // project() divides by depth, and draw() relies on a positive nearClip to discard triangles
    // with a corner at or behind the eye.
    f.check([](Camera3D& c) { return requireAbove("Camera3D.nearClip", c.nearClip, 0, 0.3f, "the view needs a near plane"); });
}

namespace {
struct ViewMath {
    glm::mat4 view;
    float focal, aspect;
    // Canvas y grows downwards, hence 1 - y. At a 90 degree field focal is 1, so a point 5 up at
    // depth 10 gives y = 0.5 and lands a quarter of the way down the canvas. Behind the camera x
    // and y come out mirrored, so check z first.
    Vec3 project(Vec3 world) const {
        Vec3 v = Vec3(view * glm::vec4(world, 1));
        float depth = -v.z;
        float x = focal / aspect * v.x / depth, y = focal * v.y / depth;
        return {(x + 1) * 0.5f * kLogicalWidth, (1 - y) * 0.5f * kLogicalHeight, depth};
    }
};

ViewMath viewOf(const Camera3D& c) {
    const Transform& t = c.transform();
    // The object's own scale is left out, so it cannot stretch the view.
    glm::mat4 pose = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    float focal = 1.0f / std::tan(c.fieldOfView * kDeg2Rad * 0.5f);
    return {glm::inverse(pose), focal, float(kLogicalWidth) / float(kLogicalHeight)};
}
} // namespace

// Builds the view afresh on each call, so the answer follows the camera's present pose, not the
// last frame drawn.
Vec3 Camera3D::worldToScreen(Vec3 world) const { return viewOf(*this).project(world); }

void Camera3D::draw(RenderContext& context) {
    // Comes before any early return, so a scene without visible solids still gets its background.
    context.draw.verticalGradient({0, 0, float(kLogicalWidth), float(kLogicalHeight)}, withAlpha(backgroundColor, 1),
                                  withAlpha(horizonColor, 1));
    ViewMath vm = viewOf(*this);
    // Normalising a zero vector would give NaN colours; such a light shines straight down instead.
    Vec3 light = glm::length(lightDirection) > 1e-6f ? glm::normalize(lightDirection) : Vec3(0, -1, 0);
    Vec3 eye = transform().position();
    faces_.clear();
    projected_.clear();
    for (ShapeRenderer3D* s : scene().findAll<ShapeRenderer3D>()) {
        if (!s->enabled()) continue;
        const ShapeMesh3D& g = s->geometry();
        if (g.triangles.empty()) continue;
        glm::mat4 world = s->transform().worldMatrix();
        thread_local std::vector<Vec3> worldVerts;
        thread_local std::vector<Vec3> screen;
        worldVerts.clear();
        screen.clear();
        for (Vec3 v : g.vertices) {
            Vec3 w = Vec3(world * glm::vec4(v, 1));
            worldVerts.push_back(w);
            screen.push_back(vm.project(w));
        }
        for (size_t i = 0; i + 2 < g.triangles.size(); i += 3) {
            size_t ia = size_t(g.triangles[i]), ib = size_t(g.triangles[i + 1]), ic = size_t(g.triangles[i + 2]);
            // A negative index turns into a huge size_t and is caught here too. The first bad
            // index ends this shape, keeping the triangles already taken.
            if (ia >= worldVerts.size() || ib >= worldVerts.size() || ic >= worldVerts.size()) break;
            const Vec3 &a = worldVerts[ia], &b = worldVerts[ib], &c = worldVerts[ic];
            Vec3 n = glm::cross(b - a, c - a);
            float len = glm::length(n);
            // Visible faces wind counter-clockwise as seen from the eye, which makes their normal
            // point against the line of sight.
            if (len < 1e-9f || glm::dot(n, a - eye) >= 0) continue; // edge-on or facing away
            n /= len;
            const Vec3 &pa = screen[ia], &pb = screen[ib], &pc = screen[ic];
            if (pa.z < nearClip || pb.z < nearClip || pc.z < nearClip) continue;
            float far = std::max({pa.z, pb.z, pc.z});
            // The farthest corner decides, so a triangle straddling the far plane vanishes whole.
            if (far > farClip) continue;
            // Wholly off one side of the canvas: nothing to draw.
            if ((pa.x < 0 && pb.x < 0 && pc.x < 0) || (pa.y < 0 && pb.y < 0 && pc.y < 0) ||
                (pa.x > kLogicalWidth && pb.x > kLogicalWidth && pc.x > kLogicalWidth) ||
                (pa.y > kLogicalHeight && pb.y > kLogicalHeight && pc.y > kLogicalHeight))
                continue;
            // With ambient 0.35, a face square to the light gets 0.35 + 0.65 = 1, and one turned
            // away keeps 0.35.
            float lit = ambient + (1 - ambient) * std::max(0.0f, -glm::dot(n, light));
            Color col{s->color.r * lit, s->color.g * lit, s->color.b * lit, 1};
            // Must precede the insert below: the current size of projected_ is where this face's
            // three corners will start.
            faces_.push_back({s->sortingOrder, (pa.z + pb.z + pc.z) / 3, int(projected_.size()), col});
            projected_.insert(projected_.end(), {Vec2(pa), Vec2(pb), Vec2(pc)});
        }
    }
    // A higher sortingOrder covers a lower one whatever the depth. Within one order the mean
    // corner depth decides, so large or intersecting triangles can overlap wrongly.
    std::sort(faces_.begin(), faces_.end(), [](const Face& x, const Face& y) {
        return x.order != y.order ? x.order < y.order : x.depth > y.depth;
    });
    positions_.clear();
    colors_.clear();
    triangles_.clear();
    for (const Face& f : faces_) {
        // Corners are never shared between faces, because colours belong to vertices and each face
        // needs one flat colour.
        for (int k = 0; k < 3; ++k) {
            triangles_.push_back(int(positions_.size()));
            positions_.push_back(projected_[size_t(f.first + k)]);
            colors_.push_back(f.color);
        }
    }
    if (triangles_.empty()) return;
    MeshView mesh;
    mesh.positions = positions_;
    mesh.triangles = triangles_;
    mesh.colors = colors_;
    mesh.tint = Color{1, 1, 1, 1};
    context.draw.mesh(mesh);
}

void CameraFollow3D::fields(FieldList<CameraFollow3D>& f) {
    f.ref("target", &CameraFollow3D::target).add("offset", &CameraFollow3D::offset).add("smoothing", &CameraFollow3D::smoothing);
}

// Jumps straight to the offset, so the first frame does not glide in from wherever the object was
// placed.
void CameraFollow3D::onStart() { follow(1); }

void CameraFollow3D::onFrame() {
    float dt = time().deltaTime;
    // At smoothing 5 a 1/60 s frame covers about 8% of the remaining distance. The clamp stops a
    // long frame, such as 0.25 s giving 1.25, from overshooting.
    follow(smoothing > 0 ? std::clamp(smoothing * dt, 0.0f, 1.0f) : 1.0f);
}

void CameraFollow3D::follow(float fraction) {
    Object* t = target.get();
    // Without a target the object keeps its present pose.
    if (!t) return;
    Vec3 aim = t->transform().position();
    Vec3 wanted = aim + offset;
    Transform& self = transform();
    Vec3 at = glm::mix(self.position(), wanted, fraction);
    self.setPosition(at);
    // Aims from the smoothed position, not the wanted one, so the target stays centred while the
    // camera lags.
    Vec3 forward = aim - at;
    // Too close to have a direction: normalising would give NaN, so the previous rotation stays.
    if (glm::length(forward) < 1e-5f) return;
    // Looking along -z: the rotation takes -z to `forward`, keeping world up.
    self.setRotation(glm::quatLookAt(glm::normalize(forward), Vec3(0, 1, 0)));
}

} // namespace engine
