#include <gtest/gtest.h>

#include "GameTestSupport.h"
#include "engine/render/RenderService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFontMetrics.h"
#include "engine/ui/UiRect.h"
#include "game/localization/LocaleString.h"
#include "game/localization/LocalizationManager.h"

namespace {

// Every one-line label of the menu and the match scene, hidden panels included, fits inside its
// rect in both languages: a word too long for its button shows cut or spilling over its edge.
TEST(ShippedLabels, EveryOneLineLabelFitsItsRectInBothLanguages) {
    gametest::registerTypes();
    for (const char* lang : {"RU", "EN"}) {
        engine::RuntimeConfig c;
        c.deviceLanguage = lang;
        engine::Runtime rt(c);
        for (int scene : {1, 2}) {
            ASSERT_TRUE(rt.loadSceneNow(scene));
            rt.frame(1.0f / 60);
            const float rasterScale = engine::RenderService::of(rt).draw().gridScale();
            auto& metrics = engine::UiFontMetrics::of(rt);
            int checked = 0;
            for (engine::Text* text : rt.scene().findAll<engine::Text>(true)) {
                if (text->wrap || text->text.empty() || !engine::canvasOf(text->object())) continue;
                // A label that has not started yet (a hidden panel, the second page) shows its word
                // once it does.
                std::string shown = text->text;
                if (auto* locale = text->object().get<game::LocaleString>())
                    if (auto word = game::LocalizationManager::instance->GetWord(locale->Key)) shown = *word;
                const engine::CanvasMetrics m = engine::metricsOf(text->object());
                const engine::UiPlacement place = engine::placementOf(text->object(), m);
                const float sizeScale = place.size.y > 0 ? place.canvasSize().y / place.size.y : 1;
                const int pixelSize = int(std::lround(text->fontSize * m.scale * sizeScale));
                const float room = place.canvasSize().x * m.scale;
                const float width = metrics.width(rasterScale, shown, pixelSize);
                EXPECT_LE(width, room + 1) << lang << ", scene " << scene << ": " << text->object().path() << " \""
                                          << shown << "\"";
                ++checked;
            }
            EXPECT_GT(checked, 30) << lang << ", scene " << scene;
        }
    }
}

} // namespace
