/*
 * Checks how a match turns stored choices into a level, a vehicle and a rider's pose. LevelManager
 * and TransportManager take an index from the settings, fall back to 0 when it is out of range,
 * and build that entry of their template list. A later change builds the new copy at once, while
 * the old one stays in the scene until the frame ends, so many tests look both before and after
 * frames(1). Settings a test depends on have to be written before loadMatch, because the choice is
 * read during the load.
 */
#include "GameTestSupport.h"
#include "game/core/IGameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/MatchParts.h"
#include "game/core/PlayerPose.h"
#include "game/core/TransportManager.h"

using gametest::GameTest;

namespace {

// Two levels, two vehicles whose riders have three poses.
class Loading : public GameTest {
  protected:
    // Templates are registered in memory under the names the scenes refer to. No pose object is
    // marked inactive, so exactly one is shown only after PlayerPose has hidden the others.
    Loading() {
        rt.templates().add("test/level0", R"({"name": "Level0"})");
        rt.templates().add("test/level1", R"({"name": "Level1"})");
        for (const char* name : {"Car0", "Car1"})
            rt.templates().add(std::string("test/") + name, std::string(R"({"name": ")") + name + R"(",
              "children": [{"name": "Rider",
                "components": [{"type": "PlayerPose",
                  "_pose": [{"ref": "Rider/P0"}, {"ref": "Rider/P1"}, {"ref": "Rider/P2"}]}],
                "children": [{"name": "P0"}, {"name": "P1"}, {"name": "P2"}]}]})");
    }
    // sceneLevel is the index written in the scene, which a stored "curLevel" overrides; levels is
    // spliced in as a JSON array. The level and the vehicle are already built when this returns,
    // with no frame run.
    void loadMatch(int sceneLevel = 0, const std::string& levels = R"([{"template": "test/level0"},
                                                                        {"template": "test/level1"}])") {
        load(R"({"name": "Match", "components": [
            {"type": "IGameManager"}, {"type": "GameController"},
            {"type": "LevelManager", "curLevel": )" +
             std::to_string(sceneLevel) + R"(, "levels": )" + levels + R"(},
            {"type": "TransportManager", "transport": [{"template": "test/Car0"}, {"template": "test/Car1"}]}]})");
    }
    game::LevelManager& levels() { return component<game::LevelManager>("Match"); }
    game::TransportManager& transport() { return component<game::TransportManager>("Match"); }
    game::IGameManager& manager() { return component<game::IGameManager>("Match"); }
    // Objects waiting to be removed at the end of the frame are counted too, which is how the
    // tests see an old and a new copy side by side.
    int count(const std::string& name) {
        int n = 0;
        for (auto& o : rt.scene().objects()) n += o->name() == name;
        return n;
    }
    // The pose shown by the rider of the vehicle on show.
    int shownPose() {
        // Goes through curCar rather than a search by name, because during a rebuild two vehicles,
        // each with a Rider, are in the scene.
        engine::Object* rider = transport().curCar->findChild("Rider");
        int shown = -1, active = 0;
        for (int i = 0; i < 3; ++i)
            if (rider->findChild("P" + std::to_string(i))->activeSelf()) {
                shown = i;
                ++active;
            }
        EXPECT_EQ(active, 1) << "exactly one pose is shown";
        return shown;
    }
};

// value matters only when stored is true. curLevel is the index expected afterwards in both
// managers and in the settings, and built is the name of the level that goes with it.
struct StoredLevelCase {
    const char* name;
    bool stored;
    int value;
    int sceneLevel;
    const char* built;
    int curLevel;
    bool warns;
};

class StoredLevel : public Loading, public ::testing::WithParamInterface<StoredLevelCase> {};

TEST_P(StoredLevel, BuildsTheChosenLevelOrFallsBackToTheFirst) {
    const StoredLevelCase& c = GetParam();
    if (c.stored) rt.prefs().setInt("curLevel", c.value);
    // Opened before the match is loaded, so that it covers the load as well as the first frame.
    engine::LogCapture log;
    loadMatch(c.sceneLevel);
    frames(1);
    EXPECT_EQ(levels()._level->name(), c.built);
    EXPECT_EQ(levels()._level->transform().position(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(levels().curLevel, c.curLevel);
    EXPECT_EQ(manager().curLevel, c.curLevel) << "the manager takes the level actually built";
    EXPECT_EQ(rt.prefs().getInt("curLevel"), c.curLevel);
    EXPECT_EQ(log.count("\"curLevel\""), c.warns ? 1 : 0) << log.text();
    if (c.warns) {
        EXPECT_TRUE(log.contains("Match LevelManager")) << "names the reader";
        EXPECT_TRUE(log.contains("using 0"));
    }
}

// Two levels make 0 and 1 the valid indexes. With nothing stored, the scene's 1 is used and also
// written to the settings. A stored 5 or -1 becomes 0, and the last case shows that the fallback
// is the first level, not the scene's own 1.
INSTANTIATE_TEST_SUITE_P(Cases, StoredLevel,
                         ::testing::Values(StoredLevelCase{"missing_keeps_scene_value", false, 0, 1, "Level1",
                                                           1, false},
                                           StoredLevelCase{"stored", true, 1, 0, "Level1", 1, false},
                                           StoredLevelCase{"too_large", true, 5, 0, "Level0", 0, true},
                                           StoredLevelCase{"negative", true, -1, 1, "Level0", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// AddLevel writes the new index to the settings at once but leaves the component's curLevel alone:
// after AddLevel(1) the settings say 1 and the field still says 0.
TEST_F(Loading, AddLevelReplacesTheCopyAtTheEndOfTheFrame) {
    loadMatch();
    frames(1);
    levels().AddLevel(1);
    EXPECT_EQ(count("Level0"), 1) << "the old copy lives until the end of the frame";
    EXPECT_EQ(levels().curLevel, 0) << "only the stored choice changes";
    EXPECT_EQ(rt.prefs().getInt("curLevel"), 1);
    frames(1);
    EXPECT_EQ(count("Level0"), 0);
    EXPECT_EQ(count("Level1"), 1);
}

TEST_F(Loading, ALevelWithoutAFinishIsNamedAndStillPlays) {
    rt.templates().add("test/finished", R"({"name": "Finished", "children": [
        {"name": "Course", "children": [{"name": "Line", "tag": "Finish"}]}]})");
    engine::LogCapture log;
    loadMatch(0, R"([{"template": "test/level0"}, {"template": "test/finished"}])");
    frames(2);
    // The message gives the template first and then the object built from it. Two frames have
    // passed, so a count of 1 also shows that it is not repeated every frame.
    EXPECT_EQ(log.count("test/level0: Level0: tag: no object tagged \"Finish\""), 1) << log.text();
    ASSERT_TRUE(levels()._level);
    EXPECT_EQ(levels()._level->name(), "Level0") << "the level is built all the same";
    levels().AddLevel(1);
    frames(2);
    // The capture still holds the message from the first level, so a count of 1 means that the
    // second level added none.
    EXPECT_EQ(log.count("no object tagged \"Finish\""), 1) << "a finish deeper in the tree counts";
    EXPECT_EQ(levels()._level->name(), "Finished");
}

// A level is read when it is chosen: one that cannot load is no matter until then, and then fails the
// match the way content errors do, naming where the list names it.
TEST_F(Loading, OnlyTheChosenLevelIsRead) {
    const std::string list = R"([{"template": "test/level0"}, {"template": "test/absent"}])";
    {
        engine::LogCapture log;
        loadMatch(0, list);
        EXPECT_EQ(levels().levelError(), "");
        EXPECT_EQ(log.count("absent"), 0) << log.text();
        // The failure is logged during the call. Nothing is torn down before the new level has
        // been read, so the match keeps the level it had.
        levels().AddLevel(1);
        EXPECT_EQ(log.count("template \"test/absent\""), 1) << log.text();
        EXPECT_EQ(count("Level0"), 1) << "the old copy stays";
    }
    // Lookups go by name and a removal takes effect only when the frame ends, so the first Match
    // has to be gone before a second one is loaded.
    rt.scene().remove(find("Match"));
    frames(1);
    rt.prefs().setInt("curLevel", 1);
    loadMatch(1, list);
    // The text leads from the scene file through the object to the list entry, and the check for
    // the match's parts passes on the level manager's own error unchanged.
    const std::string error = game::missingMatchParts(rt.scene());
    EXPECT_NE(error.find("test.json: Match: LevelManager.levels[1]: template \"test/absent\""), std::string::npos)
        << error;
    EXPECT_EQ(error, levels().levelError());
    // The dump reads what it names, as it did when every level was read with the scene.
    const engine::Json dump = engine::dumpComponents(rt.scene(), {"LevelManager"});
    ASSERT_EQ(dump.size(), 1u);
    // An entry that cannot be read keeps its place as null, so positions in the dump still match
    // level indexes.
    EXPECT_EQ(dump[0]["fields"]["levels"], engine::Json::parse(R"([{"ref": "Level0"}, null])"));
}

TEST_F(Loading, OnlyTheChosenVehicleIsRead) {
    engine::LogCapture log;
    load(R"({"name": "Match", "components": [
        {"type": "LevelManager", "levels": [{"template": "test/level0"}]},
        {"type": "TransportManager", "transport": [{"template": "test/Car0"}, {"template": "test/absent"}]}]})");
    EXPECT_EQ(transport().vehicleError(), "");
    EXPECT_EQ(count("Car0"), 1);
    // Asking for an entry that cannot be read must leave both curPlayer and curCar as they were;
    // otherwise the choice and the vehicle on show would differ.
    transport().AddCar(1);
    EXPECT_EQ(log.count("Match: TransportManager.transport[1]: template \"test/absent\""), 1) << log.text();
    EXPECT_EQ(transport().curPlayer, 0) << "the vehicle on show stays the choice";
    EXPECT_EQ(transport().curCar->name(), "Car0");
}

TEST_F(Loading, AnEmptyLevelListBuildsNothing) {
    engine::LogCapture log;
    loadMatch(0, "[]");
    // More than one frame, so that a message repeated every frame would push the count above 1.
    frames(2);
    EXPECT_FALSE(levels()._level);
    EXPECT_EQ(log.count("levels is empty"), 1);
}

// No frame is run here: the vehicle, its pose and both settings must be in place as soon as the
// load returns.
TEST_F(Loading, FreshInstallStoresTheVehicleAndPoseAtOnce) {
    loadMatch();
    EXPECT_EQ(transport().curCar->name(), "Car0");
    // hasKey tells a stored 0 from a key that was never written, which reading the number alone
    // might not.
    EXPECT_TRUE(rt.prefs().hasKey("curPlayer"));
    EXPECT_EQ(rt.prefs().getInt("curPose"), 0);
    EXPECT_EQ(shownPose(), 0);
}

// Two ways to rebuild are compared. AddCarPose keeps the stored pose, here 2, while AddCar with an
// index puts "curPose" back to 0, since the new vehicle's rider may have fewer poses.
TEST_F(Loading, ChangingVehicleStartsInPoseZeroAndRebuildingKeepsThePose) {
    rt.prefs().setInt("curPlayer", 1);
    loadMatch();
    frames(1);
    EXPECT_EQ(transport().curCar->name(), "Car1");
    // Two steps within one frame have to add up, 0 to 1 to 2, although the copies they replace
    // have not been removed yet.
    manager().NextPose();
    manager().NextPose();
    frames(1);
    EXPECT_EQ(rt.prefs().getInt("curPose"), 2);

    transport().AddCarPose(1);
    EXPECT_EQ(count("Car1"), 2) << "both copies exist until the end of the frame";
    frames(1);
    EXPECT_EQ(count("Car1"), 1);
    EXPECT_EQ(shownPose(), 2);

    transport().AddCar(0);
    frames(1);
    EXPECT_EQ(transport().curCar->name(), "Car0");
    EXPECT_EQ(transport().curPlayer, 0);
    EXPECT_EQ(shownPose(), 0);
    EXPECT_EQ(rt.prefs().getInt("curPose"), 0);
}

TEST_F(Loading, PoseChangesReachTheFreshCopyAndWrap) {
    loadMatch();
    frames(1);
    // A pointer to the manager's method and the pose expected after it. The steps run in order on
    // the same match, so each starts from the pose the one before it left.
    struct Step {
        void (game::IGameManager::*op)();
        int pose;
    };
    // Three poses: forward past the last wraps to 0, back from 0 wraps to the last.
    for (Step s : {Step{&game::IGameManager::NextPose, 1}, Step{&game::IGameManager::NextPose, 2},
                   Step{&game::IGameManager::NextPose, 0}, Step{&game::IGameManager::BackPose, 2},
                   Step{&game::IGameManager::BackPose, 1}}) {
        (manager().*s.op)();
        EXPECT_EQ(shownPose(), s.pose) << "the copy the player sees right after the rebuild";
        frames(1);
        // The replaced copies must not pile up over the five steps.
        EXPECT_EQ(count("Car0"), 1);
        EXPECT_EQ(shownPose(), s.pose);
        EXPECT_EQ(rt.prefs().getInt("curPose"), s.pose);
    }
}

// key is the setting to spoil and value the index put there; with two vehicles, 2 is the first
// index past the end.
struct StoredIndexCase {
    const char* key;
    int value;
};

class OutOfRangeIndex : public Loading, public ::testing::WithParamInterface<StoredIndexCase> {};

TEST_P(OutOfRangeIndex, FallsBackToTheFirstEntryWithOneWarning) {
    rt.prefs().setInt(GetParam().key, GetParam().value);
    engine::LogCapture log;
    loadMatch();
    frames(2);
    EXPECT_EQ(transport().curCar->name(), "Car0");
    EXPECT_EQ(shownPose(), 0);
    EXPECT_EQ(rt.prefs().getInt(GetParam().key), 0);
    // Two frames and one warning: the fallback is also stored, so a later read finds a valid 0.
    EXPECT_EQ(log.count("using 0"), 1) << log.text();
    // The warning quotes the key and then gives the refused number, as in "curPlayer" -3.
    EXPECT_TRUE(log.contains(std::string("\"") + GetParam().key + "\" " + std::to_string(GetParam().value)));
}

INSTANTIATE_TEST_SUITE_P(Cases, OutOfRangeIndex,
                         ::testing::Values(StoredIndexCase{"curPlayer", 2},
                                           StoredIndexCase{"curPlayer", -3}));

// A vehicle change resets "curPose", so a stale pose shows up on a rebuild.
TEST_F(Loading, APoseLeftOverFromAVehicleWithMorePosesIsClampedWhenRebuilding) {
    loadMatch();
    frames(1);
    rt.prefs().setInt("curPose", 7);
    engine::LogCapture log;
    // Called without an index, AddCar rebuilds the current vehicle and keeps the stored pose. The
    // valid poses are 0 to 2, and 7 becomes 0, not the nearest one, 2.
    manager().AddCar();
    frames(1);
    EXPECT_EQ(shownPose(), 0);
    EXPECT_EQ(log.count("\"curPose\" 7"), 1);
}

// curCar already points at an object of the scene, so the transport list is not used and no Car0
// is built.
TEST_F(Loading, AVehiclePlacedByTheSceneIsKept) {
    load(R"({"name": "Match", "children": [
        {"name": "Loader", "components": [{"type": "TransportManager", "curCar": {"ref": "Placed"},
                                            "transport": [{"template": "test/Car0"}]}]},
        {"name": "Placed"}]})");
    frames(1);
    EXPECT_EQ(component<game::TransportManager>("Loader").curCar->name(), "Placed");
    EXPECT_EQ(count("Car0"), 0);
}

} // namespace
