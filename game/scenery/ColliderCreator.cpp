/*
 * Builds a polygon collider from the outline of the object's mesh. traceOutline keeps the edges
 * used an odd number of times, links them into a map from each start vertex to the next and walks
 * that map into closed loops; what it has to leave out is noted in skipped. onStart logs those
 * notes, adds one collider path per loop and takes friction and bounciness from a Terrain2D. Loops
 * have to be numbered one after another from vertex 0 to be found.
 */
#include "game/scenery/ColliderCreator.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "engine/runtime/Engine.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenery/Terrain2D.h"

namespace game {

namespace {

// Edges of odd multiplicity, in the order they were first (or last re-)added.
class BoundaryEdges {
  public:
    struct Edge {
        int start, end;
    };

    // The key ignores direction, so 2->5 and 5->2 are both "2:5": an edge shared by two triangles
    // is added, then dropped, and a third use adds it again at the end of the list.
    void toggle(int s, int e) {
        std::string key = std::to_string(std::min(s, e)) + ":" + std::to_string(std::max(s, e));
        auto it = byKey_.find(key);
        if (it != byKey_.end()) {
            // Marked dead, not erased, because byKey_ holds indices into edges_ that must stay
            // valid.
            live_[it->second] = false;
            byKey_.erase(it);
            return;
        }
        byKey_.emplace(std::move(key), edges_.size());
        edges_.push_back({s, e});
        live_.push_back(true);
    }

    template <class F> void forEach(F&& f) const {
        for (size_t i = 0; i < edges_.size(); ++i)
            if (live_[i]) f(edges_[i]);
    }

  private:
    std::unordered_map<std::string, size_t> byKey_;
    std::vector<Edge> edges_;
    std::vector<bool> live_;
};

std::string edgeText(int s, int e) { return std::to_string(s) + "->" + std::to_string(e); }

} // namespace

OutlineTrace traceOutline(std::span<const int> triangles, std::span<const engine::Vec3> vertices) {
    OutlineTrace out;
    const int vertexCount = int(vertices.size());
    if (triangles.size() % 3 != 0)
        out.skipped.push_back("the index list holds " + std::to_string(triangles.size()) +
                              " entries, not a whole number of triangles; the last " +
                              std::to_string(triangles.size() % 3) + " are ignored");

    BoundaryEdges boundary;
    for (size_t k = 0; k + 2 < triangles.size(); k += 3) {
        const int a = triangles[k], b = triangles[k + 1], c = triangles[k + 2];
        if (std::min({a, b, c}) < 0 || std::max({a, b, c}) >= vertexCount) {
            out.skipped.push_back("triangle " + std::to_string(k / 3) + " uses a vertex outside 0.." +
                                  std::to_string(vertexCount - 1) + "; ignored");
            // An edge it would have shared with one neighbour is then left on the outline.
            continue;
        }
        boundary.toggle(a, b);
        boundary.toggle(b, c);
        boundary.toggle(c, a);
    }

    std::unordered_map<int, int> successor;
    boundary.forEach([&](const BoundaryEdges::Edge& e) {
        // For example triangle 4, 4, 7: 4->7 and 7->4 cancel out and 4->4 remains.
        if (e.start == e.end) return; // a collapsed triangle's edge bounds nothing
        // The first edge wins, so the insertion order kept by BoundaryEdges decides which outline
        // is traced.
        auto [it, added] = successor.emplace(e.start, e.end);
        if (!added)
            out.skipped.push_back("vertex " + std::to_string(e.start) + " starts two outline edges; kept " +
                                  edgeText(e.start, it->second) + ", skipped " + edgeText(e.start, e.end));
    });

    if (!successor.empty() && !successor.count(0))
        out.skipped.push_back("vertex 0 is not on the outline, so no loop has a start");

    // Every walk is bounded by the number of outline vertices, and every loop starts above the one
    // before it, so the tracing ends on any mesh.
    std::unordered_set<int> traced;
    // With an outer loop over 0 to 3 and a hole over 4 to 7, highest is 3 after the first walk,
    // the second starts at 4, and 8 has no successor, which ends the search.
    int start = 0, highest = 0;
    while (successor.count(start)) {
        highest = std::max(highest, start);
        std::vector<engine::Vec2> points;
        std::vector<int> walked;
        bool closed = false;
        int v = start;
        // The step limit ends a walk that falls into a cycle without start in it, such as
        // 0->1->2->1.
        for (size_t step = 0; step < successor.size(); ++step) {
            points.emplace_back(vertices[v].x, vertices[v].y);
            walked.push_back(v);
            auto next = successor.find(v);
            if (next == successor.end()) break;
            v = next->second;
            highest = std::max(highest, v);
            if (v == start) {
                closed = true;
                break;
            }
        }
        if (!closed) {
            out.skipped.push_back("the outline from vertex " + std::to_string(start) +
                                  " does not lead back to it; that loop is left out");
        } else if (points.size() < 3) {
            out.skipped.push_back("the loop from vertex " + std::to_string(start) + " has only " +
                                  std::to_string(points.size()) + " points; left out");
        } else {
            // Vertices of rejected loops are not recorded here, so the tally below counts them as
            // missed.
            traced.insert(walked.begin(), walked.end());
            out.paths.push_back(std::move(points));
        }
        // Vertices below highest are not tried as a start again: a loop over 0, 1 and 5 moves on
        // to 6, and one over 2, 3 and 4 is reported as missed.
        start = highest + 1;
    }

    // Taking a count and a minimum gives the same note whatever order the unordered map is walked
    // in.
    int missed = 0, lowestMissed = vertexCount;
    for (auto& [s, e] : successor)
        if (!traced.count(s)) {
            ++missed;
            lowestMissed = std::min(lowestMissed, s);
        }
    if (missed > 0)
        out.skipped.push_back(std::to_string(missed) + " outline vertices are on no traced loop (lowest " +
                              std::to_string(lowestMissed) + "); outline loops must be numbered one after " +
                              "another from vertex 0");
    return out;
}

void ColliderCreator::onStart() {
    const engine::MeshFilter* mesh = get<engine::MeshFilter>();
    if (!mesh) {
        engine::logError(object().path(), ": ColliderCreator needs a MeshFilter on its own object");
        return;
    }
    OutlineTrace trace = traceOutline(mesh->triangles, mesh->vertices);
    for (const std::string& note : trace.skipped)
        engine::logWarn(object().path(), ": ColliderCreator: MeshFilter: ", note);
    if (trace.paths.empty())
        engine::logError(object().path(),
                         ": ColliderCreator: no outline loop found, the ground collider is empty");

    // A path at a time, as the shipped level scripts were recorded: all at once (setPaths) gives
    // Box2D its proxies in another order, and runs play out differently.
    auto& collider = object().add<engine::PolygonCollider2D>();
    collider.setPathCount(0);
    for (auto& path : trace.paths) {
        // The old count is the index of the path about to be added.
        const int last = collider.pathCount();
        collider.setPathCount(last + 1);
        collider.setPath(last, std::move(path));
    }
    // The scene's first terrain, which need not be the one that added this component.
    if (const Terrain2D* terrain = scene().find<Terrain2D>()) {
        // Without a terrain the collider keeps the values it was created with.
        collider.setFriction(terrain->_mat.friction);
        collider.setBounciness(terrain->_mat.bounciness);
    }
}

} // namespace game
