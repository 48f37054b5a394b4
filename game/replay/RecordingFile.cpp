#include "game/replay/RecordingFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace game {

std::string saveRecording(const Recording& r, const std::string& path) {
    // Written beside and renamed, so that a crash never leaves half a recording under the name.
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << writeRecording(r);
        if (!out.flush()) return path + ": cannot write the recording";
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) return path + ": cannot write the recording";
    return "";
}

RecordingParse loadRecording(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, path + ": cannot read the recording"};
    std::ostringstream s;
    s << in.rdbuf();
    RecordingParse p = parseRecording(s.str());
    if (!p.recording) p.error = path + ": " + p.error;
    return p;
}

} // namespace game
