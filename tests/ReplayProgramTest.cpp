/*
 * Runs the built program as a child process and judges it by its exit status and printed text. One
 * test starts matches from share codes, the other records a run, replays it and then damages the
 * file. Each call of ragride() is a separate process, so the recording passes between them only as
 * a file on disk.
 */
#include <array>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "game/replay/ShareCode.h"

namespace {

// The status is the exit code, or -1 when the program did not exit normally; out holds standard
// output and standard error together.
struct Result {
    int status;
    std::string out;
};

Result ragride(const std::string& args) {
    const std::string cmd = std::string(RAGRIDE_BINARY) + " " + args + " 2>&1";
    Result r{0, ""};
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Finds the first "name": in the dump and returns the text up to the next comma or line end, or an
// empty string if the name is absent. The 4 skips two quotes, the colon and the space: for
// "curLevel": 2 the value starts 8 + 4 characters after the match.
std::string field(const std::string& dump, const std::string& name) {
    const size_t at = dump.find("\"" + name + "\": ");
    if (at == std::string::npos) return "";
    const size_t from = at + name.size() + 4;
    return dump.substr(from, dump.find_first_of(",\n", from) - from);
}

// A share code starts the match its sender played; a bad code is named and the game starts as usual.
TEST(ReplayProgram, ShareCodeStartsItsSetUpAndBadCodesAreNamed) {
    game::RunSetup s;
    s.level = 2;
    s.vehicle = 1;
    s.pose = 2;
    s.seed = 99;
    const std::string code = game::ShareCode::encode(s);
    Result r = ragride("--headless --code " + code + " --frames 5 --dump IGameManager,PlayerPose");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(field(r.out, "curLevel"), "2") << r.out;
    EXPECT_EQ(field(r.out, "curTransport"), "1") << r.out;
    EXPECT_EQ(field(r.out, "curPose"), "2") << r.out;

    s.level = 200;
    r = ragride("--headless --code " + game::ShareCode::encode(s) + " --frames 5");
    EXPECT_EQ(r.status, 0) << "the game goes on";
    // Levels are counted from 0 in the set-up and from 1 in the message, so 200 is reported as
    // 201.
    EXPECT_NE(r.out.find("share code refused: the share code's level 201"), std::string::npos) << r.out;
}

// What a recording made by the program gives back, and how a damaged one is refused.
TEST(ReplayProgram, RecordThenReplayAndRefuseADamagedFile) {
    const std::string dir = testing::TempDir() + "/replay-program";
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/run.rec";
    Result r = ragride("--headless --save-dir " + dir + " --scene 2 --level 1 --vehicle 2 --autodrive --frames 300 --seed 5 --record " + file);
    ASSERT_EQ(r.status, 0) << r.out;
    r = ragride("--replay " + file);
    EXPECT_EQ(r.status, 0) << r.out;
    // One world check every 60 frames makes 300 / 60 = 5.
    EXPECT_NE(r.out.find("replay matches: 300 frames, 5 world checks"), std::string::npos) << r.out;
    std::filesystem::resize_file(file, std::filesystem::file_size(file) - 8);
    r = ragride("--replay " + file);
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("recording refused"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(file), std::string::npos) << "names the file: " << r.out;
}

} // namespace
