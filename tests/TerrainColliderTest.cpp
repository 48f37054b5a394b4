/*
 * Checks how terrain outlines become ground that bodies can rest on. Most tests write a small
 * level as JSON, let frames run so that the components build their meshes and colliders, and then
 * inspect the polygon collider on the second mesh. Others enter the chain further along, with a
 * hand-written mesh for ColliderCreator or a direct call of buildMesh whose result goes to
 * traceOutline. The last one drops bodies on the finished ground.
 */
#include "GameTestSupport.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenery/ColliderCreator.h"
#include "game/scenery/Terrain2D.h"
#include "game/scenery/TerrainShape.h"

using engine::Vec2;

namespace {

// A single loop, counter-clockwise. The loops field takes a list of loops, so callers put one more
// pair of brackets around it.
const char* kQuad = "[[0, 0], [4, 0], [4, 1], [0, 1]]";

// A terrain root with two meshes made from outlines; the second gets the collider.
std::string terrain(const std::string& name, const std::string& firstLoops, const std::string& secondLoops,
                    const std::string& material = R"({"friction": 0.7, "bounciness": 0.1})") {
    // The loops and the material are pasted in as they are and must be valid JSON. With "[]" a
    // child has no outline but still brings its mesh filter, so the other child remains the second
    // one.
    return R"({"name": ")" + name + R"(", "components": [{"type": "Terrain2D", "_mat": )" + material + R"(}],
      "children": [
        {"name": "Earth", "components": [{"type": "MeshFilter"}, {"type": "TerrainShape", "loops": )" +
           firstLoops + R"(}]},
        {"name": "Surface", "components": [{"type": "MeshFilter"}, {"type": "TerrainShape", "loops": )" +
           secondLoops + R"(}]}]})";
}

// The same closed loop, whichever point it starts at.
bool sameLoop(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    // Tries every starting point of a against b: {1, 2, 3} matches {3, 1, 2} at shift 2. The
    // direction counts, so a reversed loop is different, and points must be exactly equal. Two
    // empty loops give false, as there is no shift to try.
    if (a.size() != b.size()) return false;
    for (size_t shift = 0; shift < a.size(); ++shift) {
        bool all = true;
        for (size_t i = 0; i < a.size() && all; ++i) all = a[(i + shift) % a.size()] == b[i];
        if (all) return true;
    }
    return false;
}

class TerrainTest : public gametest::GameTest {
  protected:
    engine::Object& scene(const std::string& children) {
        // The common root is why the paths expected in the log begin with "Level/".
        return load(R"({"name": "Level", "children": [)" + children + "]}");
    }
    // Returns a pointer, as several tests need to see that an object got no collider.
    engine::PolygonCollider2D* collider(const std::string& objectName) {
        return find(objectName).get<engine::PolygonCollider2D>();
    }
};

} // namespace

TEST_F(TerrainTest, SecondMeshGetsTheTracedColliderTheGroundTagAndLayer) {
    scene(terrain("Terrain", std::string("[") + kQuad + "]",
                  R"([[[0, 0], [4, 0], [4, 1], [0, 1]], [[6, 0], [6, 1], [10, 1], [10, 0]]])"));
    frames(2); // the collider is made at the start after the terrain's
    auto* ground = collider("Surface");
    ASSERT_NE(ground, nullptr);
    ASSERT_EQ(ground->pathCount(), 2);
    EXPECT_EQ(ground->path(0), (std::vector<Vec2>{{0, 0}, {4, 0}, {4, 1}, {0, 1}}));
    // Written clockwise; the mesh turns every loop counter-clockwise.
    EXPECT_TRUE(sameLoop(ground->path(1), {{6, 0}, {10, 0}, {10, 1}, {6, 1}}));
    EXPECT_FLOAT_EQ(ground->friction(), 0.7f);
    EXPECT_FLOAT_EQ(ground->bounciness(), 0.1f);
    EXPECT_EQ(find("Surface").tag(), "Concrete");
    EXPECT_EQ(find("Surface").layer(), 11);

    EXPECT_EQ(collider("Earth"), nullptr);
    EXPECT_EQ(find("Earth").tag(), "Untagged");
    auto& t = component<game::Terrain2D>("Terrain");
    ASSERT_EQ(t._filter.size(), 2u);
    // The filters are kept in the order of the children, and index 1 is the one that gets the
    // collider.
    EXPECT_EQ(t._filter[1].get(), find("Surface").get<engine::MeshFilter>());
}

TEST_F(TerrainTest, ATerrainWithOneMeshSaysWhatIsMissingAndBuildsNothing) {
    engine::LogCapture log;
    scene(R"({"name": "Terrain", "components": [{"type": "Terrain2D"}], "children": [
      {"name": "Only", "components": [{"type": "MeshFilter"}, {"type": "TerrainShape", "loops": [)" +
          std::string(kQuad) + "]}]}]}");
    frames(2);
    EXPECT_TRUE(
        log.contains("Level/Terrain: Terrain2D._filter: the terrain needs two active mesh filters, found 1"))
        << log.text();
    // A lone mesh is not taken as a substitute for the second one.
    EXPECT_EQ(collider("Only"), nullptr);
}

TEST_F(TerrainTest, EveryColliderTakesTheFirstTerrainsMaterial) {
    scene(terrain("First", "[]", std::string("[") + kQuad + "]", R"({"friction": 0.2})") + ", " +
          terrain("Second", "[]", R"([[[0, 5], [4, 5], [4, 6]]])", R"({"friction": 0.9})"));
    frames(2);
    // The second terrain asks for 0.9, so a collider that took its own terrain's material would
    // show up here.
    for (engine::PolygonCollider2D* c : rt.scene().findAll<engine::PolygonCollider2D>())
        EXPECT_FLOAT_EQ(c->friction(), 0.2f) << c->object().path();
    // Without this count the loop above would also pass in a scene that has no colliders at all.
    EXPECT_EQ(rt.scene().findAll<engine::PolygonCollider2D>().size(), 2u);
}

TEST_F(TerrainTest, ColliderCreatorKeepsTheLoopsFoundAndLogsTheRest) {
    engine::LogCapture log;
    // Loops numbered 0-3 and 5-8: vertex 4 starts nothing, so the second loop is never reached.
    scene(R"({"name": "Mesh", "components": [{"type": "MeshFilter",
      "vertices": [[0,0,0],[1,0,0],[1,1,0],[0,1,0],[9,9,0],[3,0,0],[4,0,0],[4,1,0],[3,1,0]],
      "triangles": [0,1,2, 0,2,3, 5,6,7, 5,7,8]}]})");
    // Added by hand, with no terrain around it, so the result depends on this mesh alone. The
    // frame that follows lets the component start.
    find("Mesh").add<game::ColliderCreator>();
    frames(1);
    auto* c = collider("Mesh");
    ASSERT_NE(c, nullptr);
    // The quad 0-3 is kept even though the tracing ends early. The four vertices in the message
    // are 5 to 8, the corners of the second quad.
    EXPECT_EQ(c->pathCount(), 1);
    EXPECT_TRUE(
        log.contains("Level/Mesh: ColliderCreator: MeshFilter: 4 outline vertices are on no traced loop"))
        << log.text();
}

TEST_F(TerrainTest, OutlineMeshesNumberTheirLoopsOneAfterAnother) {
    engine::MeshFilter mesh;
    std::vector<int> rejected;
    game::TerrainShape::buildMesh(
        {{{0, 0}, {0, 2}, {2, 2}, {2, 1}, {2, 0}, {0, 0}}, // clockwise, a midpoint, closed
         {{0, 0}, {1, 1}},                                 // too few points
         {{5, 0}, {6, 0}, {5, 1}},
         {{0, 9}, {1, 9}, {2, 9}}}, // all on one line
        {0.5f, 0.5f}, mesh, &rejected);
    // These are positions in the list passed in: loop 1 has two points, and loop 3 encloses no
    // area.
    EXPECT_EQ(rejected, (std::vector<int>{1, 3}));
    // Four vertices from the first loop and three from the triangle. The first has six points but
    // loses the midpoint (2, 1) and the closing repeat of (0, 0).
    ASSERT_EQ(mesh.vertices.size(), 7u);
    ASSERT_EQ(mesh.uv.size(), 7u);
    // The scale of 0.5 is applied to the position, so the corner (2, 2) gets the coordinates (1,
    // 1).
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(mesh.uv[i], Vec2(mesh.vertices[i]) * 0.5f);
    // Rejected loops take up no vertex numbers, so the kept ones are 0-3 and 4-6. A gap between
    // them would keep the tracer from reaching the second.
    auto trace = game::traceOutline(mesh.triangles, mesh.vertices);
    EXPECT_TRUE(trace.skipped.empty());
    ASSERT_EQ(trace.paths.size(), 2u);
    EXPECT_TRUE(sameLoop(trace.paths[0], {{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
    EXPECT_TRUE(sameLoop(trace.paths[1], {{5, 0}, {6, 0}, {5, 1}}));
}

TEST_F(TerrainTest, GroundHoldsWhatFallsOnItAndTheGapDoesNot) {
    // The gap runs from x = 0 to x = 4. The body at x = 2 with radius 0.5 spans 1.5 to 2.5 and
    // touches neither edge on its way down.
    scene(terrain("Terrain", "[]",
                  R"([[[-10, 0], [0, 0], [0, -20], [-10, -20]], [[4, 0], [14, 0], [14, -20], [4, -20]]])") +
          R"(, {"name": "OnGround", "position": [-5, 2], "components": [{"type": "RigidBody2D"},
                 {"type": "CircleCollider2D", "radius": 0.5}]},
               {"name": "OverGap", "position": [2, 2], "components": [{"type": "RigidBody2D"},
                 {"type": "CircleCollider2D", "radius": 0.5}]})");
    frames(120);
    // At rest the centre lies one radius, 0.5, above the surface at y = 0.
    EXPECT_NEAR(find("OnGround").transform().position().y, 0.5f, 0.05f);
    EXPECT_LT(find("OverGap").transform().position().y, -5);
}
