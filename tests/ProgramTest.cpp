/*
 * Runs the built program through the shell and judges it by its exit status and printed text.
 * run() puts the arguments after the binary's path and reads the pipe to its end before pclose
 * gives the status. popen captures standard output alone, so callers add their own redirections
 * for errors.
 */
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

struct Result {
    int status;
    std::string out;
};

Result run(const std::string& args) {
    std::string cmd = std::string(RAGRIDE_BINARY) + " " + args;
    Result r{0, ""};
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int st = pclose(p);
    // -1 lies outside the range of exit codes, so a command ended by a signal cannot pass for one
    // that exited.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

TEST(Program, HeadlessDumpOfASceneFileIsValidJson) {
    Result r = run(
        std::string("--headless --scene ") + RAGRIDE_FIXTURES +
        "/sample-scene.json --frames 120 --dump Transform --save-dir /tmp/ragride-program-test 2>/dev/null");
    ASSERT_EQ(r.status, 0) << r.out;
    auto j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j.size(), 4u);
    EXPECT_EQ(j[3]["path"], "Sample/Box/Lid");
    EXPECT_NEAR(j[2]["fields"]["rotation"].get<float>(), 30.0f, 1e-4);
}

TEST(Program, WithoutADisplayItExplainsHowToRunHeadless) {
    Result r = run("--scene 0 2>&1 </dev/null | cat; exit ${PIPESTATUS[0]}");
    // Both display variables are removed, so the outcome does not depend on the desktop the tests
    // run on.
    std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + RAGRIDE_BINARY + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    int st = pclose(p);
    EXPECT_EQ(WEXITSTATUS(st), 1);
    EXPECT_NE(out.find("--headless"), std::string::npos) << out;
    (void)r;
}

TEST(Program, BadArgumentsAreNamed) {
    Result r = run("--frames soon 2>&1");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("--frames needs a whole number, got \"soon\""), std::string::npos) << r.out;
}

} // namespace
