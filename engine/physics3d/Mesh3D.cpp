/*
 * Holds indexed triangles, checks their indices and counts geometry changes; loading either array
 * goes through setGeometry() and so raises the revision.
 */
#include "engine/physics3d/Mesh3D.h"

namespace engine {

void Mesh3D::fields(FieldList<Mesh3D>& f) {
    f.prop<std::vector<Vec3>>(
        "vertices", [](const Mesh3D& m) { return m.vertices; },
        [](Mesh3D& m, const std::vector<Vec3>& v) { m.setGeometry(v, m.triangles); });
    f.prop<std::vector<int>>(
        "triangles", [](const Mesh3D& m) { return m.triangles; },
        [](Mesh3D& m, const std::vector<int>& t) { m.setGeometry(m.vertices, t); });
}

bool Mesh3D::usable() const {
    // An incomplete last triangle fails as well: 6 indices pass this test, 7 do not.
    if (triangles.size() < 3 || triangles.size() % 3 != 0) return false;
    for (int i : triangles)
        if (i < 0 || size_t(i) >= vertices.size()) return false;
    return true;
}

void Mesh3D::setGeometry(std::vector<Vec3> v, std::vector<int> t) {
    vertices = std::move(v);
    triangles = std::move(t);
    ++revision_;
}

} // namespace engine
