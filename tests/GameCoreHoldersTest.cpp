/*
 * Checks how SoundManager picks a cry: PlayCry puts a clip from _audioCry on the source it is
 * given and starts that source. Each test builds a small scene through start, with its own clip
 * list, and then looks at the clip and the playing state of the figure's source.
 */
#include <set>

#include "GameTestSupport.h"
#include "engine/audio/SoundSource.h"
#include "game/core/SoundManager.h"

using gametest::GameTest;

namespace {

class Cries : public GameTest {
  protected:
    // The cries text goes into the scene as it is, so it must be a valid JSON array. The figure's
    // source has playOnStart off, so only PlayCry can make it play.
    game::SoundManager& start(const std::string& cries) {
        load(R"({"name": "Match", "children": [
            {"name": "Managers", "components": [{"type": "SoundManager", "_audioCry": )" +
             cries + R"(, "_boom": {"clip": "boom"}}]},
            {"name": "Figure", "components": [{"type": "SoundSource", "playOnStart": false,
                                               "clip": {"clip": "click"}}]}]})");
        frames(1);
        return component<game::SoundManager>("Managers");
    }
    engine::SoundSource& source() { return component<engine::SoundSource>("Figure"); }
};

TEST_F(Cries, OneClipAlwaysPlaysThatClip) {
    auto& sounds = start(R"([{"clip": "cry3"}])");
    for (int i = 0; i < 5; ++i) {
        // Put back each round, so that every call has to set the clip again.
        source().clip = {"click"};
        sounds.PlayCry(&source());
        EXPECT_EQ(source().clip.name, "cry3");
        EXPECT_TRUE(source().isPlaying());
    }
}

TEST_F(Cries, EveryClipOfTheListCanBePicked) {
    auto& sounds = start(R"([{"clip": "cry1"}, {"clip": "cry2"}, {"clip": "cry3"}, {"clip": "cry4"}])");
    std::set<std::string> heard;
    // With four equally likely clips, the chance that 200 picks leave one out is about 4 *
    // 0.75^200, far below one in a billion.
    for (int i = 0; i < 200; ++i) {
        sounds.PlayCry(&source());
        heard.insert(source().clip.name);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"cry1", "cry2", "cry3", "cry4"}));
}

TEST_F(Cries, AnEmptyListPlaysNothing) {
    auto& sounds = start("[]");
    engine::LogCapture log;
    sounds.PlayCry(&source());
    sounds.PlayCry(&source());
    // With nothing to play, a null source is accepted too and adds no second message.
    sounds.PlayCry(nullptr);
    EXPECT_EQ(source().clip.name, "click");
    EXPECT_FALSE(source().isPlaying());
    EXPECT_EQ(log.count("_audioCry is empty"), 1) << "said once, not at every cry";
}

} // namespace
