/*
 * Covers recordings from a driven run to their text form and back into a headless replay.
 * playRun() makes the recording, writeRecording() and parseRecording() carry it through text, and
 * replayHeadless() plays it while comparing world checks taken along the way. Other tests change
 * the input, the text or the content hash to see at which of these stages the fault is caught. The
 * last ones look at the parts that repeatability rests on: seeded random draws and the world check
 * itself.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/physics2d/RigidBody2D.h"
#include "engine/runtime/Engine.h"
#include "game/GameTypes.h"
#include "game/playtest/SensibleDriver.h"
#include "game/replay/ContentHash.h"
#include "game/replay/PlannedRun.h"
#include "game/replay/Recording.h"
#include "game/replay/RunRandom.h"
#include "game/replay/RunReplayer.h"
#include "game/replay/WorldCheck.h"

namespace {

using game::Recording;

game::PlannedRun drivenRun(int level, int vehicle, long frames, int pose = 0, uint64_t seed = 7) {
    game::PlannedRun run;
    run.setup.pose = pose;
    run.setup.level = level;
    run.setup.vehicle = vehicle;
    run.setup.seed = seed;
    run.frames = frames;
    return run;
}

// Plays a run with recording switched on. A function that returns a value cannot use ASSERT, so a
// missing recording is reported by EXPECT and replaced by an empty one, which keeps the optional
// from being read while empty.
Recording record(int level, int vehicle, long frames, int pose = 0) {
    game::RunOutcome out = game::playRun(drivenRun(level, vehicle, frames, pose), true);
    EXPECT_EQ(out.error, "");
    EXPECT_TRUE(out.recording.has_value());
    return out.recording ? *out.recording : Recording{};
}

TEST(Replay, EveryMenuLevelReplaysWithTheSameWorld) {
    game::registerGameTypes();
    const game::Lineup lineup = game::shippedLineup();
    ASSERT_FALSE(lineup.levels.empty());
    for (int level : lineup.levels) {
        // Spreads the vehicles over the levels: with 3 vehicles, level 5 gets vehicle 2. The max
        // keeps the remainder defined if the lineup has no vehicles.
        const int vehicle = level % std::max(1, lineup.vehicles);
        const Recording rec = record(level, vehicle, 420, level % 3);
        // Pose 0 is stored as -1 in the recording, while 1 and 2 are stored as they are.
        EXPECT_EQ(rec.pose, level % 3 == 0 ? -1 : level % 3);
        ASSERT_EQ(rec.frames, 420) << "level " << level;
        // 420 frames hold 420 / 60 = 7 checks; the count may be higher but not lower.
        ASSERT_GE(rec.checks.size(), 7u) << "a check every 60 frames";
        // Through the text format, as a file would carry it.
        game::RecordingParse parsed = game::parseRecording(game::writeRecording(rec));
        ASSERT_TRUE(parsed.recording) << parsed.error;
        const game::ReplayResult result = game::replayHeadless(*parsed.recording);
        EXPECT_TRUE(result.matched) << "level " << level << ": " << result.message;
        EXPECT_EQ(result.frames, 420);
        EXPECT_EQ(result.checks, int(rec.checks.size()));
    }
}

TEST(Replay, ChangedInputIsReportedAtTheFirstCheckAfterIt) {
    game::registerGameTypes();
    Recording rec = record(0, 0, 400);
    // The player lifted the thumb off the gas for a second from frame 130 on.
    Recording changed = rec;
    auto gas = [](long frame, bool down) {
        return Recording::Write{
            frame, {engine::InputWrite::Kind::Hold, engine::InputSource::Screen, "Jump", down, 0, {}}};
    };
    changed.writes.push_back(gas(130, false));
    changed.writes.push_back(gas(190, true));
    // The new writes were appended at the end, so they are sorted into frame order. The stable
    // sort keeps writes of the same frame in the order they were made, which matters when they
    // touch the same control.
    std::stable_sort(changed.writes.begin(), changed.writes.end(),
                     [](const Recording::Write& x, const Recording::Write& y) { return x.frame < y.frame; });
    const game::ReplayResult result = game::replayHeadless(changed);
    EXPECT_FALSE(result.matched);
    // Checks fall on multiples of 60. Those at 60 and 120 come before the change at 130 and still
    // match, so 180 is the first that can differ.
    EXPECT_EQ(result.firstDifferentFrame, 180) << result.message;
    EXPECT_NE(result.message.find("frame 180"), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("body"), std::string::npos) << "says what differed: " << result.message;
}

TEST(Replay, SameSeedSameDrawsOtherSeedOtherDraws) {
    // Two runtimes, drawn from in turn, show that each has its own sequence: a shared one would
    // split its numbers between the two lists.
    engine::Runtime a, b;
    game::RunRandom::setSeed(a, 5);
    game::RunRandom::setSeed(b, 5);
    std::vector<uint32_t> first, second;
    for (int i = 0; i < 32; ++i) {
        first.push_back(game::RunRandom::of(a).below(360));
        second.push_back(game::RunRandom::of(b).below(360));
    }
    EXPECT_EQ(first, second);
    game::RunRandom::setSeed(b, 6);
    std::vector<uint32_t> third;
    for (int i = 0; i < 32; ++i) third.push_back(game::RunRandom::of(b).below(360));
    EXPECT_NE(first, third);
    for (uint32_t v : first) EXPECT_LT(v, 360u);
}

// Bad recordings are refused with the reason; none of them crashes or replays.
TEST(Replay, BadRecordingsAreRefusedSayingWhy) {
    game::registerGameTypes();
    Recording rec = record(0, 0, 120);
    const std::string good = game::writeRecording(rec);
    Recording otherContent = rec;
    otherContent.contentHash = "0123456789abcdef";
    std::string edited = good;
    // The replacement is as long as the original and changes a single digit, so the text still
    // looks well formed and only the seal can tell that it was edited.
    edited.replace(edited.find("frames 120"), 10, "frames 119");
    std::string newer = good;
    // Swaps the whole first line, up to the line break, for a higher format number. The version
    // has to be judged before the seal, or this case would be reported as edited.
    newer.replace(0, newer.find('\n'), "ragride-recording 9");
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "truncated"},
        {"cut before the seal", good.substr(0, good.rfind("end ")), "truncated"},
        {"edited", edited, "edited or damaged"},
        {"foreign", R"({"name": "a scene", "components": []})", "not a ragride recording"},
        {"empty", "", "not a ragride recording"},
        {"newer format", newer, "newer version"},
    };
    // Both halves count: no recording may come out, and the error must contain the words given for
    // that case, so a refusal for the wrong reason fails too.
    for (const Case& c : cases) {
        game::RecordingParse p = game::parseRecording(c.text);
        EXPECT_FALSE(p.recording) << c.what;
        EXPECT_NE(p.error.find(c.says), std::string::npos) << c.what << ": " << p.error;
    }
    // Sealed properly but made with other levels and vehicles.
    game::RecordingParse p = game::parseRecording(game::writeRecording(otherContent));
    ASSERT_TRUE(p.recording) << p.error;
    const game::ReplayResult result = game::replayHeadless(*p.recording);
    EXPECT_FALSE(result.matched);
    EXPECT_NE(result.message.find("other content"), std::string::npos) << result.message;
    EXPECT_EQ(result.frames, 0) << "refused before running";
}

TEST(Replay, TextFormatRoundTripsEveryKindOfInput) {
    Recording r;
    r.contentHash = "00000000000000ff";
    r.seed = 42;
    r.frames = 10;
    // The last entry, with empty type and value, checks that empty fields survive the text form.
    r.settings = {{"curLevel", "int", "3"}, {"sliderCam", "float", "1.25"}, {"curPose", "", ""}};
    // Each entry gives the frame from which a frame time holds until the next entry takes over, so
    // frame 7 uses the one set at frame 5.
    r.frameTimes = {{0, 1.0f / 60}, {5, 0.0213f}};
    using K = engine::InputWrite::Kind;
    // One write of each kind. The click's name contains a space, which the format must not take
    // for the end of the field.
    r.writes = {{0, {K::Hold, engine::InputSource::Screen, "Jump", true, 0, {}}},
                {1, {K::Key, engine::InputSource::Keyboard, "Right", true, 0, {}}},
                {2, {K::TouchDown, engine::InputSource::Screen, "", true, 3, {640.25f, 101.125f}}},
                {3, {K::TouchMove, engine::InputSource::Screen, "", true, 3, {641.f, 99.f}}},
                {4, {K::TouchUp, engine::InputSource::Screen, "", false, 3, {}}},
                {5, {K::Click, engine::InputSource::Script, "Canvas/Score Table/Replay", true, 0, {}}},
                {6, {K::Clear, engine::InputSource::Script, "", false, 0, {}}}};
    game::WorldCheck c;
    c.frame = 10;
    c.bodies = 3;
    c.positions = 0xfeedface12345678ull;
    c.flyTime = 0.1f;
    r.checks = {c};
    game::RecordingParse p = game::parseRecording(game::writeRecording(r));
    ASSERT_TRUE(p.recording) << p.error;
    // Equal text shows that whatever is written comes back, but it would miss a field the writer
    // leaves out or both sides change alike. The lines below therefore look at single values, some
    // of them exact floats such as 0.0213f, which needs enough digits in the text.
    EXPECT_EQ(game::writeRecording(*p.recording), game::writeRecording(r));
    EXPECT_EQ(p.recording->writes[5].write.name, "Canvas/Score Table/Replay");
    EXPECT_EQ(p.recording->writes[2].write.position.x, 640.25f);
    EXPECT_EQ(p.recording->frameTime(7), 0.0213f);
    EXPECT_EQ(p.recording->checks[0].positions, 0xfeedface12345678ull);
}

} // namespace

// The bodies a run's checks walk are gathered again only when the scene's objects or components
// change: whatever is added, removed or switched off, the check stays what a fresh walk gives.
TEST(Replay, WorldCheckWithKeptBodiesMatchesAFreshWalk) {
    engine::Runtime rt;
    engine::Scene& scene = rt.scene();
    // Loads a one-object scene text, a body with a box collider at height 3, into the running
    // scene and returns the new object.
    auto body = [&](const std::string& name, float x) -> engine::Object& {
        return engine::SceneFile::loadText(scene,
                                           R"({"name": ")" + name + R"(", "position": [)" +
                                               std::to_string(x) +
                                               R"(, 3], "components": [{"type": "RigidBody2D"},
                                                      {"type": "BoxCollider2D", "size": [1, 1]}]})",
                                           name + ".json");
    };
    engine::Object& a = body("A", 0);
    body("B", 2);
    // Lives across all the checks below, so each one starts from the list the previous one left
    // behind.
    game::WorldBodies kept;
    // Compares a check that uses the kept list with one that walks the scene anew. The body count
    // is compared as well as the differences.
    auto expectFresh = [&](const char* after) {
        const game::WorldCheck withKept = game::WorldCheck::of(scene, 1, kept),
                               fresh = game::WorldCheck::of(scene, 1);
        EXPECT_EQ(withKept.differences(fresh), "") << after;
        EXPECT_EQ(withKept.bodies, fresh.bodies) << after;
    };
    expectFresh("the first walk");
    const uint64_t before = scene.structureVersion();
    rt.frame(1.0f / 60);
    EXPECT_EQ(scene.structureVersion(), before) << "a frame that changes nothing keeps the list";
    expectFresh("a frame falling");
    engine::Object& c = body("C", 4);
    expectFresh("a body added");
    // The number of objects stays the same here, so only a change of components can tell that the
    // kept list is out of date.
    a.add<engine::RigidBody2D>();
    expectFresh("a second body on the first object");
    c.setActive(false);
    expectFresh("a body switched off");
    // Removal happens in two steps: the object is only marked here and goes in the next frame. The
    // kept list is checked after both.
    scene.remove(a);
    expectFresh("an object marked for removal");
    rt.frame(1.0f / 60);
    expectFresh("its removal done");
    engine::Runtime other;
    // If two scenes could share a version number, a list kept for one might pass as current for
    // the other.
    EXPECT_NE(other.scene().structureVersion(), scene.structureVersion())
        << "another scene's versions are its own";
}
