#include "game/replay/ShareCodePaste.h"

#include <memory>

#include "engine/platform/Clipboard.h"
#include "engine/ui/Button.h"
#include "game/localization/WordOr.h"
#include "game/playtest/SensibleDriver.h"
#include "game/replay/PlannedRun.h"
#include "game/replay/ReplayService.h"
#include "game/replay/RunRandom.h"
#include "game/replay/ShareCode.h"

namespace game {

namespace {
constexpr int kMatchScene = 2;
}

void ShareCodePaste::fields(engine::FieldList<ShareCodePaste>& f) { f.ref("_note", &ShareCodePaste::_note); }

void ShareCodePaste::onStart() {
    if (auto* button = object().get<engine::Button>()) {
        engine::Ref<ShareCodePaste> self = this;
        button->addListener([self] {
            if (ShareCodePaste* p = self.get()) p->paste();
        });
    }
}

void ShareCodePaste::paste() {
    std::string why;
    const std::string text = engine::clipboardText(&why);
    if (text.empty()) {
        engine::logWarn("share code: ", why);
        return say("code-none", "Copy a code first");
    }
    start(text);
}

bool ShareCodePaste::start(const std::string& text) {
    const ShareCodeParse parsed = parseShareCode(text);
    std::string why = parsed.error;
    if (parsed.setup) {
        const Lineup lineup = shippedLineup();
        why = shareCodeRefusal(*parsed.setup, lineup.levels, lineup.vehicles);
    }
    if (!why.empty()) {
        engine::logWarn("share code refused: ", why);
        say("code-refused", "Code refused");
        return false;
    }
    const RunSetup setup = *parsed.setup;
    engine::Runtime& rt = runtime();
    storeSetup(rt.prefs(), setup);
    RunRandom::setSeed(rt, setup.seed);
    // The match builds its vehicle in pose 0; the code's pose goes on once, after that load.
    if (setup.pose != 0) {
        auto pending = std::make_shared<bool>(true);
        engine::Runtime* runtime = &rt;
        rt.sceneLoaded.push_back([pending, runtime, pose = setup.pose](engine::Scene& scene) {
            if (!*pending || runtime->sceneIndex() != kMatchScene) return;
            *pending = false;
            if (applyPose(scene, pose))
                if (auto* replays = runtime->service<ReplayService>()) replays->notePose(pose);
        });
    }
    rt.loadScene(kMatchScene);
    return true;
}

void ShareCodePaste::say(const std::string& key, const std::string& fallback) {
    if (engine::Text* note = _note.get()) note->text = wordOr(key, fallback);
}

} // namespace game
