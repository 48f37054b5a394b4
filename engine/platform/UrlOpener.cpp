/*
 * Hands addresses to an opener and gathers what went wrong. `open` checks the address, then calls
 * the subclass's `launch`; a refused address and a launch error both pass through `fail` into one
 * queue, which `takeFailures` drains. A started child can still fail later, so `poll` looks at the
 * children each frame and adds to the same queue.
 */
#include "engine/platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

bool UrlOpener::looksLikeAddress(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (size_t i = 0; i < colon; ++i) {
        char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    // Unsigned, so bytes of 0x80 and above, as in UTF-8 text, are not mistaken for control
    // characters.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

bool UrlOpener::open(const std::string& url) {
    if (!looksLikeAddress(url)) {
        fail(url, "not an address");
        return false;
    }
    std::string error = launch(url);
    if (!error.empty()) {
        fail(url, error);
        return false;
    }
    return true;
}

std::vector<OpenFailure> UrlOpener::takeFailures() {
    // Polled first, so a child that has just exited with an error is in this batch.
    poll();
    std::vector<OpenFailure> out;
    out.swap(failures_);
    return out;
}

void UrlOpener::fail(const std::string& url, const std::string& reason) {
    logError("cannot open \"", url, "\": ", reason);
    failures_.push_back({url, reason});
}

SystemUrlOpener::~SystemUrlOpener() {
    // Openers hand off to a browser and exit; a child still running is left to init.
    for (Child& c : children_) waitpid(c.pid, nullptr, WNOHANG);
}

std::string SystemUrlOpener::launch(const std::string& url) {
    std::vector<char*> argv = {program_.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
    // `posix_spawnp` returns the error number itself, so `errno` is not consulted.
    if (rc != 0) return program_ + ": " + std::strerror(rc);
    children_.push_back({pid, url});
    return {};
}

void SystemUrlOpener::poll() {
    for (size_t i = 0; i < children_.size();) {
        int status = 0;
        pid_t r = waitpid(children_[i].pid, &status, WNOHANG);
        if (r == 0) {
            ++i;
            continue;
        }
        // `status` is filled only when `waitpid` returns a pid, so `r > 0` is tested before it is
        // read.
        if (r > 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            std::string why = WIFEXITED(status) ? program_ + " exited with " + std::to_string(WEXITSTATUS(status))
                                                : program_ + " ended abnormally";
            fail(children_[i].url, why);
        }
        // The next child moves into slot `i`, so the index stays put here and advances only past
        // running children.
        children_.erase(children_.begin() + long(i));
    }
}

std::string LoggingUrlOpener::launch(const std::string& url) {
    logInfo("would open ", url);
    return {};
}

std::string RecordingUrlOpener::launch(const std::string& url) {
    opened.push_back(url);
    // The address is recorded above even when this makes the open fail.
    return failWith;
}

UrlOpener& urlOpener(Runtime& runtime) {
    if (auto* opener = runtime.service<UrlOpener>()) return *opener;
    if (runtime.config().headless) return runtime.setService<UrlOpener>(std::make_unique<LoggingUrlOpener>());
    return runtime.setService<UrlOpener>(std::make_unique<SystemUrlOpener>());
}

} // namespace engine
