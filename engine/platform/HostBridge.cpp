/*
 * Forwards named calls to a host and collects the host's answers. Both `call` forms go through the
 * subclass's `onCall`, and whatever it throws ends in a log warning instead of reaching the
 * caller. Answers come back by `post` and stay in the inbox, under the mutex, until `takeMessages`
 * empties it.
 */
#include "engine/platform/HostBridge.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

void HostBridge::call(const std::string& method) {
    try {
        onCall(method, {});
    } catch (const std::exception& e) {
        logWarn("host call ", method, " failed: ", e.what());
    } catch (...) {
        logWarn("host call ", method, " failed");
    }
}

void HostBridge::call(const std::string& method, const std::string& a, const std::string& b,
                      const std::string& c) {
    try {
        // Empty strings are passed on too, so the host gets three arguments here and none from the
        // other form.
        onCall(method, {a, b, c});
    } catch (const std::exception& e) {
        logWarn("host call ", method, " failed: ", e.what());
    } catch (...) {
        logWarn("host call ", method, " failed");
    }
}

void HostBridge::post(HostMessage message) {
    std::lock_guard lock(mutex_);
    inbox_.push_back(std::move(message));
}

std::vector<HostMessage> HostBridge::takeMessages() {
    std::lock_guard lock(mutex_);
    std::vector<HostMessage> out;
    // The swap empties the inbox in one step, so a message posted later waits for the next take.
    out.swap(inbox_);
    return out;
}

void LoggingHost::onCall(const std::string& method, const std::vector<std::string>& args) {
    std::string line = "host: " + method;
    for (auto& a : args) line += " \"" + a + "\"";
    logInfo(line);
}

int RecordingHost::count(const std::string& method) const {
    int n = 0;
    for (auto& c : calls) n += c.method == method;
    return n;
}

void RecordingHost::onCall(const std::string& method, const std::vector<std::string>& args) {
    // Recorded before the throw, so a failed call still counts.
    calls.push_back({method, args});
    if (throwOnCall) throw std::runtime_error("host unavailable");
    if (auto it = replies.find(method); it != replies.end())
        for (auto& m : it->second) post(m);
}

} // namespace engine
