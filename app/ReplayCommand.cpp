/*
 * Plays a recording again in a headless, silent runtime and turns the result into an exit status.
 * The recording is loaded first, then checked against the content of the new runtime, and only
 * then stepped to its end or its first difference.
 */
#include <cstdio>

#include "app/Program.h"
#include "engine/runtime/Runtime.h"
#include "game/host/DesktopHost.h"
#include "game/replay/RecordingFile.h"
#include "game/replay/RunReplayer.h"

namespace app {

int replay(const Options& o) {
    game::RecordingParse parsed = game::loadRecording(o.replay);
    if (!parsed.recording) {
        std::fprintf(stderr, "ragride: recording refused: %s\n", parsed.error.c_str());
        return 2;
    }
    // Refers into `parsed`, which has to stay alive for as long as the replayer runs.
    const game::Recording& rec = *parsed.recording;
    engine::RuntimeConfig config;
    config.headless = true;
    config.sound = false;
    config.deviceLanguage = o.lang;
    engine::Runtime rt(config); // settings in memory: a replay never touches the player's save
    rt.setHost(game::DesktopHost::fromContent(rt));
    std::string warning;
    // An empty string means the recording is accepted. A warning alone is printed and the replay
    // goes on.
    if (std::string why = game::replayRefusal(rec, rt.config().contentDir, &warning); !why.empty()) {
        std::fprintf(stderr, "ragride: recording refused: %s: %s\n", o.replay.c_str(), why.c_str());
        return 2;
    }
    if (!warning.empty()) std::fprintf(stderr, "ragride: warning: %s\n", warning.c_str());
    game::RunReplayer replayer(rt, rec);
    // If start() returns false no step is taken, and the mismatch text below decides the status.
    if (replayer.start())
        while (replayer.step()) {
        }
    if (!replayer.mismatch().empty()) {
        std::fprintf(stderr, "ragride: replay differs at frame %ld: %s\n", replayer.mismatchFrame(),
                     replayer.mismatch().c_str());
        return 3;
    }
    std::printf("replay matches: %ld frames, %d world checks\n", replayer.frame(), replayer.checksPassed());
    return 0;
}

} // namespace app
