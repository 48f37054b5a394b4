/*
 * Fetches http and https addresses on one worker thread and hands the results back to the owner's
 * thread. start() queues a job, work() takes it and runs fetch(), and the outcome waits in done_
 * until frame() moves it to results_, where result() finds it. The mutex guards the two queues;
 * results_ and next_ are used without it, so start(), frame() and result() belong on one thread.
 */
#include "engine/platform/Downloads.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/CurlLibrary.h"

namespace engine {

namespace {

struct Transfer {
    std::string body;
    size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* stop = nullptr;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    size_t n = size * count;
    // With a limit of 100 and 90 bytes held, a chunk of 20 is refused whole, while a chunk of 10
    // still fits.
    if (t.body.size() + n > t.maxBytes) {
        t.tooLarge = true;
        return 0; // aborts the transfer
    }
    t.body.append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero return makes curl abort, so shutdown need not wait for the transfer's full
    // timeout.
    return static_cast<Transfer*>(user)->stop->load() ? 1 : 0;
}

} // namespace

bool Downloads::isHttpAddress(const std::string& url) {
    size_t colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return (scheme == "http" || scheme == "https") && url.size() > colon + 3;
}

Downloads::Downloads(bool offline) : offline_(offline) {
    if (offline_) return;
    worker_ = std::thread([this] { work(); });
}

Downloads::~Downloads() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that the worker cannot miss the wake-up between testing its
        // condition and going to sleep.
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

uint64_t Downloads::start(DownloadRequest request) {
    uint64_t id = next_++;
    if (!isHttpAddress(request.url)) {
        // Refused requests get their result at once, without waiting for frame().
        results_[id] = DownloadResult{false, 0, {}, "only http and https addresses are fetched"};
        return id;
    }
    if (offline_) {
        results_[id] = DownloadResult{false, 0, {}, "downloads are off in this run"};
        return id;
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({id, std::move(request)});
    }
    wake_.notify_one();
    return id;
}

const DownloadResult* Downloads::result(uint64_t id) const {
    auto it = results_.find(id);
    return it == results_.end() ? nullptr : &it->second;
}

void Downloads::frame() {
    std::deque<std::pair<uint64_t, DownloadResult>> done;
    {
        std::lock_guard lock(mutex_);
        // Swapping keeps the lock short; the results are moved over after it is released.
        done.swap(done_);
    }
    for (auto& [id, result] : done) results_[id] = std::move(result);
}

void Downloads::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            // Tested before the queue is read, so jobs still waiting at shutdown are dropped.
            if (stop_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs without the lock, so start() and frame() are not held up by a slow transfer.
        DownloadResult result = fetch(job.request);
        std::lock_guard lock(mutex_);
        done_.emplace_back(job.id, std::move(result));
    }
}

DownloadResult Downloads::fetch(const DownloadRequest& request) {
    DownloadResult result;
    const CurlLibrary* lib = CurlLibrary::get(result.error);
    if (!lib) return result;
    CURL* curl = lib->easy_init();
    if (!curl) {
        result.error = "curl_easy_init failed";
        return result;
    }
    Transfer transfer;
    transfer.maxBytes = request.maxBytes;
    transfer.stop = &stop_;
    char errorText[CURL_ERROR_SIZE] = {};
    lib->easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    lib->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // isHttpAddress() saw only the first address, so redirects need their own scheme limit.
    lib->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib->easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    // Keeps curl from using signals for timeouts, which does not suit a worker thread.
    lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    lib->easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    // Can stop a transfer early when the server announces its size; onData() counts the bytes that
    // really arrive.
    lib->easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBytes));
    lib->easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
    lib->easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Progress calls are off by default, and without them onProgress() would never see the stop
    // flag.
    lib->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    lib->easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    lib->easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    CURLcode rc = lib->easy_perform(curl);
    lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.httpStatus);
    lib->easy_cleanup(curl);

    // Comes first because a refusal in onData() reaches rc as a plain write error, which would
    // hide the real reason.
    if (transfer.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        result.error = "larger than " + std::to_string(request.maxBytes) + " bytes";
    } else if (rc != CURLE_OK) {
        // curl may leave the buffer empty, so the general text for the code is the fallback.
        result.error = errorText[0] ? errorText : lib->easy_strerror(rc);
    } else if (result.httpStatus < 200 || result.httpStatus >= 300) {
        result.error = "HTTP status " + std::to_string(result.httpStatus);
    } else {
        result.ok = true;
        result.body = std::move(transfer.body);
    }
    return result;
}

Downloads& downloads(Runtime& runtime) {
    if (auto* d = runtime.service<Downloads>()) return *d;
    // Created on first use; a headless run gets an offline instance with no worker thread.
    return runtime.setService<Downloads>(std::make_unique<Downloads>(runtime.config().headless));
}

} // namespace engine
