// Content that loads but cannot work: the loader names the file, the object and the field in one log
// line and goes on with a value that works.
#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "game/scenery/Camera2DFollow.h"
#include "game/vehicles/carController.h"

using gametest::GameTest;

namespace {

// One row of the table: a component with a value that cannot work, and what the game should hold
// after loading it.
struct BadValue {
    const char* what;
    const char* component; // the JSON of the components of object Thing/Part
    const char* field;     // as the log names it
    // Reads the result back as a float. A row may return the value itself, or 1 or 0 for a rule
    // that the value must meet.
    std::function<float(engine::Object&)> read;
    float expected;
};

// The fixture serves both kinds of test. TEST_P runs once per table row; the TEST_F cases have no
// row, so they must not call GetParam().
class ContentChecks : public GameTest, public ::testing::WithParamInterface<BadValue> {};

// The pointer to member lets the carController rows share one reader and differ only in the field
// they name.
float car(engine::Object& o, float game::carController::*field) { return o.get<game::carController>()->*field; }

const BadValue kBadValues[] = {
    {"no drive torque", R"({"type": "carController", "torqueF": 0})", "carController.torqueF",
     [](engine::Object& o) { return car(o, &game::carController::torqueF); }, game::carController::kFallbackTorqueF},
    {"negative brake torque", R"({"type": "carController", "torqueB": -5})", "carController.torqueB",
     [](engine::Object& o) { return car(o, &game::carController::torqueB); }, game::carController::kFallbackTorqueB},
    {"a ramp that never climbs", R"({"type": "carController", "stepSpeed": 0, "speedF": 100})",
     "carController.stepSpeed", [](engine::Object& o) { return car(o, &game::carController::stepSpeed); },
     game::carController::kFallbackStepSpeed},
    {"gas beyond what a step can turn", R"({"type": "carController", "stepSpeed": 10, "speedF": 2000})",
     "carController.speedF",
     [](engine::Object& o) {
         // The fallback gas speed is not fixed here: the test asks that the speed the ramp settles
         // at stays within the wheel limit, and expects 1 for yes.
         return o.get<game::carController>()->settledGasSpeed() <= game::carController::kMaxWheelSpeed ? 1.0f : 0.0f;
     },
     1},
    {"brake beyond what a step can turn", R"({"type": "carController", "speedB": -9000})", "carController.speedB",
     [](engine::Object& o) { return car(o, &game::carController::speedB); }, -game::carController::kMaxWheelSpeed},
    {"a camera of no height", R"({"type": "Camera", "orthographicSize": 0})", "Camera.orthographicSize",
     [](engine::Object& o) { return o.get<engine::Camera>()->orthographicSize; }, 5},
    {"a spring smoothing backwards", R"({"type": "Camera2DFollow", "damping": -1})", "Camera2DFollow.damping",
     [](engine::Object& o) { return o.get<game::Camera2DFollow>()->damping; }, 1},
    {"a figure segment without mass", R"({"type": "RigidBody2D", "mass": 0}, {"type": "Body"})", "RigidBody2D.mass",
     [](engine::Object& o) { return o.get<engine::RigidBody2D>()->mass(); }, 0.5f},
};

// Test names may not hold spaces, so a row is named by its index, such as Case0, and its
// description goes into the failure trace instead. Inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Content, ContentChecks, ::testing::ValuesIn(kBadValues),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_P(ContentChecks, NamesTheFieldOnceAndFallsBackToAWorkingValue) {
    const BadValue& bad = GetParam();
    SCOPED_TRACE(bad.what);
    engine::LogCapture log;
    // The row's text is pasted between the array brackets, so it may hold several components
    // separated by commas, as the massless segment does. The second argument is the file name that
    // the log line must begin with.
    load(std::string(R"({"name": "Thing", "children": [{"name": "Part", "components": [)") + bad.component + "]}]}",
         "bad.json");
    // For the first row the line must begin "bad.json: Thing/Part: carController.torqueF: ", and
    // appear exactly once.
    EXPECT_EQ(log.count(std::string("bad.json: Thing/Part: ") + bad.field + ": "), 1) << log.text();
    EXPECT_FLOAT_EQ(bad.read(find("Part")), bad.expected);
}

TEST_F(ContentChecks, WorkingValuesPassQuietly) {
    engine::LogCapture log;
    load(R"({"name": "Thing", "children": [{"name": "Part", "components": [
        {"type": "carController", "torqueF": 240, "torqueB": 400, "stepSpeed": 6, "speedF": 152, "speedB": -610},
        {"type": "Camera", "orthographicSize": 17}, {"type": "Camera2DFollow", "damping": 0.25}]}]})",
         "good.json");
    // Searching for the file name, not for an empty log, keeps unrelated messages from failing the
    // test.
    EXPECT_FALSE(log.contains("good.json")) << log.text();
}

// A stored zoom setting of 34 or more would give the camera no height at all.
TEST_F(ContentChecks, AStoredZoomThatTurnsTheViewInsideOutFallsBackToTheDefault) {
    // The setting is stored before the camera exists, so the follower meets it on its first start.
    // 40 lies beyond the limit of 34.
    rt.prefs().setFloat("sliderCam", 40);
    engine::LogCapture log;
    load(R"({"name": "Cam", "components": [{"type": "Camera"}, {"type": "Camera2DFollow"}]})");
    frames(1);
    EXPECT_FLOAT_EQ(find("Cam").get<engine::Camera>()->orthographicSize, 17);
    EXPECT_EQ(log.count("sliderCam"), 1) << log.text();
}

} // namespace
