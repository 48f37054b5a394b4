/*
 * Accepts a share code in two stages, first its form and then whether the shipped lineup can play
 * it, and prepares an accepted set-up for the next scene load.
 */
#include "game/replay/SharedSetup.h"

#include <memory>

#include "game/playtest/SensibleDriver.h"
#include "game/replay/ReplayService.h"
#include "game/replay/RunRandom.h"
#include "game/replay/ShareCode.h"

namespace game {

namespace {
constexpr int kMatchScene = 2;
}

SharedSetup readShareCode(const std::string& text) {
    ShareCodeParse parsed = parseShareCode(text);
    if (!parsed.setup) return {std::nullopt, parsed.error};
    const Lineup lineup = shippedLineup();
    std::string why = shareCodeRefusal(*parsed.setup, lineup.levels, lineup.vehicles);
    if (!why.empty()) return {std::nullopt, why};
    return {parsed.setup, ""};
}

void prepareSharedRun(engine::Runtime& runtime, const RunSetup& setup) {
    storeSetup(runtime.prefs(), setup);
    RunRandom::setSeed(runtime, setup.seed);
    if (setup.pose == 0) return;
    // The callback is not removed here after it fires, so this shared flag makes it work once. The
    // first scene loaded clears it, match or not, and a later load cannot apply an old pose.
    auto pending = std::make_shared<bool>(true);
    engine::Runtime* rt = &runtime;
    runtime.sceneLoaded.push_back([pending, rt, pose = setup.pose](engine::Scene& scene) {
        if (!*pending) return;
        *pending = false;
        if (rt->sceneIndex() == kMatchScene && applyPose(scene, pose))
            if (auto* replays = rt->service<ReplayService>()) replays->notePose(pose);
    });
}

} // namespace game
