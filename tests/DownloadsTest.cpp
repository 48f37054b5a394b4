// Downloads against a tiny HTTP server on 127.0.0.1, and the promoted-app button that uses them:
// every way a fetch can go wrong must leave the button in a defined state.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "GameTestSupport.h"
#include "engine/platform/Downloads.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/UrlButton.h"

namespace {

using namespace engine;

// What the server sends for one path. The tests fill it by position, as in {200, big, false, true}
// for a body without a length, so the order of the fields matters.
struct Reply {
    int status = 200;
    std::string body;
    bool hang = false;       // accept, read the request, never answer
    bool noLength = false;   // body ends with the connection, no Content-Length
    std::string location = {}; // for redirects
};

// One connection at a time; enough for a client that fetches one thing after another.
class TinyHttp {
  public:
    // Port 0 lets the system pick a free port, which getsockname then reads back for url(). The
    // thread starts last, in the body, when the listener is ready and all members exist. Started
    // from the initialiser list it could use held_, mutex_ and requested_ before they are
    // constructed, as they are declared after thread_.
    explicit TinyHttp(std::map<std::string, Reply> routes) : routes_(std::move(routes)) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener_, 8) != 0)
            throw std::runtime_error("test server cannot listen");
        socklen_t len = sizeof addr;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // The thread is joined before any descriptor is closed, since serve() uses the listener and
    // adds to held_ without a lock. The waits in serve() time out after 20 ms and look at stop_
    // again, so an idle server ends quickly.
    ~TinyHttp() {
        stop_ = true;
        thread_.join();
        for (int fd : held_) close(fd);
        close(listener_);
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<std::string> requested() {
        // Returns a copy made under the lock, because the server thread may be adding a path at
        // the same time.
        std::lock_guard lock(mutex_);
        return requested_;
    }

  private:
    void serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            int fd = accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            std::string request;
            char buffer[1024];
            // A request can arrive in pieces, so reading goes on until the blank line that ends
            // the headers, or until the client closes.
            while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
                pollfd c{fd, POLLIN, 0};
                if (poll(&c, 1, 20) <= 0) continue;
                ssize_t n = read(fd, buffer, sizeof buffer);
                if (n <= 0) break;
                request.append(buffer, size_t(n));
            }
            // Cuts the path out of the request line: "GET /a HTTP/1.1" becomes "/a HTTP/1.1" and
            // then "/a". Without a space, npos + 1 wraps to 0 and the whole text is taken, which
            // finds no route and gets the 404.
            std::string path = request.substr(request.find(' ') + 1);
            path = path.substr(0, path.find(' '));
            {
                std::lock_guard lock(mutex_);
                // Recorded before the reply is chosen, so missing and hanging paths show up in
                // requested() too.
                requested_.push_back(path);
            }
            auto it = routes_.find(path);
            Reply reply = it != routes_.end() ? it->second : Reply{404, "not here"};
            if (reply.hang) {
                // The connection stays open until the destructor, so the client meets silence and
                // not a close, while the loop goes on to serve others.
                held_.push_back(fd);
                continue;
            }
            std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nConnection: close\r\n";
            if (!reply.noLength) out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
            if (!reply.location.empty()) out += "Location: " + reply.location + "\r\n";
            out += "\r\n" + reply.body;
            // send may take only part of the data, hence the loop. A client that hits its size
            // limit can hang up early; MSG_NOSIGNAL turns that into an error return where a
            // SIGPIPE would end the test process.
            for (size_t sent = 0; sent < out.size();) {
                ssize_t n = send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += size_t(n);
            }
            // The close marks the end of the body for replies sent without a Content-Length.
            close(fd);
        }
    }

    std::map<std::string, Reply> routes_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<int> held_;
    std::mutex mutex_;
    std::vector<std::string> requested_;
};

// Gives the bytes of a one-coloured PNG of the wanted size by saving it to a temporary file and
// reading that back. The process id in the name keeps test processes running side by side from
// sharing the file.
std::string png(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 30, 30, 255));
    std::string path = "/tmp/ragride-dl-" + std::to_string(getpid()) + ".png";
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::remove(path.c_str());
    return bytes.str();
}

// Frames the owner of the result, as the runtime would, until it arrives.
const DownloadResult& await(Downloads& d, uint64_t id) {
    // Results are taken over in frame(), so the wait has to keep calling it. 2000 rounds of 5 ms
    // allow about ten seconds before the expectation below fails.
    for (int i = 0; i < 2000 && !d.finished(id); ++i) {
        d.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(d.finished(id));
    // Static, so that the returned reference stays valid when there is no result to refer to.
    static DownloadResult none;
    return d.result(id) ? *d.result(id) : none;
}

TEST(Downloads, EachOutcomeEndsInItsResult) {
    // At 5000 bytes this body is over the limit of 1000 both when its length is announced and when
    // it just runs until the connection closes.
    std::string big(5000, 'x');
    TinyHttp server({{"/url.txt", {200, "com.example.game\n"}},
                     {"/big", {200, big}},
                     {"/big-unsized", {200, big, false, true}},
                     {"/hang", {200, "", true}},
                     {"/to-file", {302, "", false, false, "file:///etc/hostname"}},
                     {"/to-text", {301, "", false, false, "/url.txt"}}});
    struct Case {
        std::string url;
        bool ok;
        std::string bodyOrError;
    };
    // On failure the text is a fragment to look for in the error, and "imed out" matches either
    // capitalisation. The path /missing has no route, so it gets the server's 404.
    std::vector<Case> cases = {
        {server.url("/url.txt"), true, "com.example.game\n"},
        {server.url("/to-text"), true, "com.example.game\n"},
        {server.url("/missing"), false, "HTTP status 404"},
        {server.url("/big"), false, "larger than 1000 bytes"},
        {server.url("/big-unsized"), false, "larger than 1000 bytes"},
        {server.url("/hang"), false, "imed out"},
        {server.url("/to-file"), false, ""},
        {"file:///etc/hostname", false, "only http and https"},
        {"ftp://127.0.0.1/x", false, "only http and https"},
        {"127.0.0.1/url.txt", false, "only http and https"},
    };
    Downloads downloads;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const DownloadResult& r = await(downloads, downloads.start({c.url, 1000, 1000, 400}));
        EXPECT_EQ(r.ok, c.ok) << r.error;
        if (c.ok) {
            EXPECT_EQ(r.body, c.bodyOrError);
        } else {
            // A refused download must not hand over the part that had already arrived.
            EXPECT_TRUE(r.body.empty());
            EXPECT_NE(r.error.find(c.bodyOrError), std::string::npos) << r.error;
        }
    }
}

TEST(Downloads, ResultsReachTheGameThreadOnlyInItsFrame) {
    TinyHttp server({{"/a", {200, "a"}}});
    Downloads downloads;
    uint64_t id = downloads.start({server.url("/a")});
    // Gives the transfer time to end in the background. It still does not count as finished,
    // because frame() has not run; await() then calls it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(downloads.finished(id));
    EXPECT_EQ(await(downloads, id).body, "a");
}

TEST(Downloads, OfflineRunsFetchNothing) {
    TinyHttp server({{"/a", {200, "a"}}});
    Downloads downloads(true);
    const DownloadResult& r = await(downloads, downloads.start({server.url("/a")}));
    EXPECT_FALSE(r.ok);
    // An error alone could come from a failed attempt; the server's list shows that no request
    // reached it.
    EXPECT_TRUE(server.requested().empty());
}

// The promoted-app button in a runtime whose content folder holds only a links.json with short limits.
class PromoButton : public ::testing::Test {
  protected:
    // config() writes dir while rt is being initialised, so dir has to stay declared before rt.
    PromoButton() : rt(config()) {
        gametest::registerTypes();
        rt.setService<Downloads>(std::make_unique<Downloads>());
        auto opener = std::make_unique<RecordingUrlOpener>();
        // The list belongs to the opener, which moves into the runtime, so its address is taken
        // first. The pointer is good for as long as the runtime keeps that service.
        opened = &opener->opened;
        rt.setService<UrlOpener>(std::move(opener));
    }
    ~PromoButton() override { std::system(("rm -rf " + dir).c_str()); }
    RuntimeConfig config() {
        // mkdtemp overwrites the X's in place, which is why this is a writable array and not a
        // string literal.
        char pattern[] = "/tmp/ragride-links-XXXXXX";
        dir = mkdtemp(pattern);
        // The tests give the button its own two addresses; what they use from here are the limits,
        // such as 4096 bytes and 256 pixels a side, which the failing cases exceed.
        std::ofstream(dir + "/links.json") << R"({"iconUrl": "http://127.0.0.1:9/ico.png",
            "textUrl": "http://127.0.0.1:9/url.txt", "appId": "a.b", "connectTimeoutSeconds": 1,
            "totalTimeoutSeconds": 0.4, "maxIconBytes": 4096, "maxTextBytes": 64, "maxIconSide": 256})";
        RuntimeConfig c;
        c.contentDir = dir;
        return c;
    }
    game::UrlButton& load(const std::string& iconUrl, const std::string& textUrl) {
        auto& root_ = SceneFile::loadText(rt.scene(), R"({"name": "UI", "components": [{"type": "Canvas"}],
            "children": [{"name": "Promo", "components": [{"type": "UiRect"}, {"type": "Image"},
              {"type": "Button"}, {"type": "UrlButton", "url": ")" + iconUrl + R"(", "url2": ")" + textUrl +
                                                     R"("}]}]})",
                                          "promo.json");
        // Kept so that a test can remove the whole tree before it loads the next one.
        root = &root_;
        return *root_.findChild("Promo")->get<game::UrlButton>();
    }
    // Shown takes both halves: the image is drawn and the button accepts clicks. The pointers are
    // tested first because the button may not have filled them yet.
    bool shown(game::UrlButton& b) { return b._img && b._btn && b._img->enabled() && b._btn->interactable; }
    // Until the button is shown or has given up.
    void settle(game::UrlButton& b, LogCapture& log) {
        // Ends on success, on the message that the button has given up, or after 1000 rounds. The
        // log must be a fresh one for each button, or an earlier message would end the wait at
        // once. The sleep gives the transfers real time, which game frames alone do not.
        for (int i = 0; i < 1000 && !shown(b) && !log.contains("stays hidden"); ++i) {
            rt.frame(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::string dir;
    Runtime rt;
    std::vector<std::string>* opened = nullptr;
    Ref<Object> root;
};

TEST_F(PromoButton, ShowsTheIconAndOpensTheStorePageOnceBothDownloadsAreGood) {
    TinyHttp server({{"/ico.png", {200, png(16, 12)}}, {"/url.txt", {200, "com.example.game\r\n"}}});
    LogCapture log;
    game::UrlButton& b = load(server.url("/ico.png"), server.url("/url.txt"));
    // No more than two frames have passed, so the button must still be hidden while its downloads
    // are under way.
    rt.frame(1.0f / 60);
    rt.frame(1.0f / 60);
    EXPECT_FALSE(b._img->enabled());
    EXPECT_FALSE(b._btn->interactable);
    settle(b, log);
    ASSERT_TRUE(shown(b)) << log.text();
    // The order counts as well: the icon is asked for first, then the text.
    EXPECT_EQ(server.requested(), (std::vector<std::string>{"/ico.png", "/url.txt"}));
    // The line break at the end of the text is dropped before the id goes into the store address.
    EXPECT_EQ(b.s1, "com.example.game");
    ASSERT_TRUE(b._img->picture);
    EXPECT_EQ(b._img->picture->width, 16);
    EXPECT_EQ(b._img->picture->height, 12);
    EXPECT_EQ(b._img->picture->pivot, (Vec2{0, 0}));
    b.OpenUrl();
    EXPECT_EQ(*opened, (std::vector<std::string>{"market://details?id=com.example.game"}));
}

TEST_F(PromoButton, AnyFailedOrUnsafeDownloadLeavesItHiddenAndSaysWhy) {
    // This icon is good by itself. With 8000 zero bytes added it breaks the byte limit, while the
    // 300 by 2 picture breaks the limit on sides.
    std::string icon = png(16, 16);
    TinyHttp server({{"/ico.png", {200, icon}},
                     {"/url.txt", {200, "com.example.game\n"}},
                     {"/hang", {200, "", true}},
                     {"/big.png", {200, icon + std::string(8000, '\0')}},
                     {"/page.html", {200, "<html><body>not a picture</body></html>"}},
                     {"/wide.png", {200, png(300, 2)}},
                     {"/url-syntax.txt", {200, "com.example&referrer=x/../y"}},
                     {"/two-lines.txt", {200, "com.example.game\nhttps://elsewhere.example/\n"}},
                     {"/spaced.txt", {200, " com.example.game"}}});
    struct Case {
        std::string icon, text, why;
    };
    // Each row has one bad half, and the log must name that cause. A line break after the id
    // passes, as the test above shows, but a leading space or a second line is refused.
    std::vector<Case> cases = {
        {"/missing.png", "/url.txt", "HTTP status 404"},
        {"/ico.png", "/missing.txt", "HTTP status 404"},
        {"/hang", "/url.txt", "imed out"},
        {"/big.png", "/url.txt", "larger than 4096 bytes"},
        {"/page.html", "/url.txt", "not a picture"},
        {"/wide.png", "/url.txt", "outside 1..256"},
        {"/ico.png", "/url-syntax.txt", "not letters, digits"},
        {"/ico.png", "/two-lines.txt", "not letters, digits"},
        {"/ico.png", "/spaced.txt", "not letters, digits"},
        {"file:///etc/hostname", "/url.txt", "only http and https"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon + " + " + c.text);
        LogCapture log;
        // Paths get the server's address in front; a full address, such as the file one, goes
        // through unchanged.
        auto address = [&](const std::string& p) { return p[0] == '/' ? server.url(p) : p; };
        game::UrlButton& b = load(address(c.icon), address(c.text));
        settle(b, log);
        EXPECT_TRUE(log.contains("stays hidden")) << log.text();
        EXPECT_TRUE(log.contains(c.why)) << log.text();
        EXPECT_FALSE(shown(b));
        EXPECT_FALSE(b._img->picture);
        EXPECT_EQ(b.s1, "");
        // Both ways in are tried: a click, which the button refuses, and a direct call, which must
        // not open anything either.
        EXPECT_FALSE(b._btn->click());
        b.OpenUrl();
        EXPECT_TRUE(opened->empty());
        // The frame after the removal lets the old tree go before the next case loads another
        // Promo.
        rt.scene().remove(*root);
        rt.frame(1.0f / 60);
    }
}

} // namespace
