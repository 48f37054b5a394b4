#include "game/playtest/SoakRun.h"

#include "engine/ui/Button.h"
#include "game/core/IGameManager.h"

namespace game {

namespace {
constexpr int kMatchScene = 2;

// The result panel's "Play again", once it is on screen and takes taps.
engine::Button* playAgainButton(engine::Scene& scene) {
    for (engine::Button* b : scene.findAll<engine::Button>())
        if (b->object().name() == "Again" && b->isActiveAndEnabled() && b->interactable) return b;
    return nullptr;
}
} // namespace

void SoakRun::afterFrame(engine::Runtime& rt) {
    // Frame time, not scaled game time: slow motion must not stretch the soak or the cut-off.
    const float dt = rt.time().unscaledDeltaTime;
    clock_ += dt;
    if (clock_ >= nextReport_) {
        report(rt);
        nextReport_ += kReportSeconds;
    }
    if (rt.sceneIndex() != kMatchScene) return;
    IGameManager* manager = rt.scene().find<IGameManager>();
    if (!manager) return;
    if (run_.get() != manager) {
        // A new run: a fresh driver, so nothing it keeps per run outlives the run.
        run_ = manager;
        driver_ = std::make_unique<SensibleDriver>();
        finishCounted_ = againAsked_ = false;
        runSeconds_ = 0;
        ++started_;
    }
    driver_->afterFrame(rt);
    runSeconds_ += dt;
    if (manager->finish && !finishCounted_) {
        finishCounted_ = true;
        ++finished_;
    }
    if (manager->finish && !againAsked_) {
        if (engine::Button* again = playAgainButton(rt.scene())) {
            rt.input().requestClick(again->object().path());
            againAsked_ = true;
        }
    } else if (!manager->finish && runSeconds_ > kRunCutOffSeconds && !againAsked_) {
        rt.loadScene(kMatchScene);
        againAsked_ = true;
    }
}

void SoakRun::report(engine::Runtime& rt) {
    size_t components = 0;
    for (const auto& o : rt.scene().objects()) components += o->components().size();
    std::fprintf(out_, "soak: second %.0f, runs %d, finished %d, objects %zu, components %zu\n", clock_, started_,
                 finished_, rt.scene().objects().size(), components);
    std::fflush(out_);
}

} // namespace game
