#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <atomic>

#include "engine/runtime/Runtime.h"

namespace engine {

struct DownloadRequest {
    std::string url;
    size_t maxBytes = 1 << 20;
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
};

struct DownloadResult {
    bool ok = false;
    long httpStatus = 0;
    std::string body;
    // Why it failed, for the log: the address is not in it.
    std::string error;
};

// Fetches http and https addresses on one worker thread, in the order asked. Results reach the main
// thread in `frame` (the runtime calls it once a frame), so game code reads them without locks.
// Nothing but http and https is fetched, redirects included.
class Downloads : public Service {
  public:
    // `offline`: every request fails at once (headless runs stay reproducible and off the network).
    explicit Downloads(bool offline = false);
    ~Downloads() override;

    // Main thread only, like everything but the worker.
    uint64_t start(DownloadRequest request);
    bool finished(uint64_t id) const { return results_.count(id) != 0; }
    // Null while the download runs.
    const DownloadResult* result(uint64_t id) const;
    void forget(uint64_t id) { results_.erase(id); }
    void frame() override;

    static bool isHttpAddress(const std::string& url);

  private:
    struct Job {
        uint64_t id;
        DownloadRequest request;
    };
    void work();
    DownloadResult fetch(const DownloadRequest& request);

    bool offline_;
    uint64_t next_ = 1;
    std::unordered_map<uint64_t, DownloadResult> results_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::deque<std::pair<uint64_t, DownloadResult>> done_;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

// The runtime's downloads, made on first use: offline in headless runs unless a test or the program
// installed its own.
Downloads& downloads(Runtime& runtime);

} // namespace engine
