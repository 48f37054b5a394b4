// Writes every synthesised clip as DIR/<name>.wav for listening; built and run by write-clips.sh.
#include "engine/audio/Synth.h"
#include "engine/audio/WavFile.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    int failures = 0;
    for (const std::string& name : engine::Synth::clipNames()) {
        const std::string path = std::string(argv[1]) + "/" + name + ".wav";
        if (engine::writeWav(*engine::Synth::make(name), path))
            std::printf("%s\n", path.c_str());
        else
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
