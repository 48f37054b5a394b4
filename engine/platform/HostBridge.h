#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// An answer of the host: a message for a named scene object, with one string.
struct HostMessage {
    std::string object;
    std::string method;
    std::string arg;
};

// The bridge to the activity that hosts the game. Calls never throw: a failing host call is dropped.
// Answers are queued (from any thread) and delivered on the main thread at the start of the next frame.
class HostBridge {
  public:
    virtual ~HostBridge() = default;
    void call(const std::string& method);
    void call(const std::string& method, const std::string& a, const std::string& b, const std::string& c);
    void post(HostMessage message);
    std::vector<HostMessage> takeMessages();
    // Called once per frame with the real frame time (simulated videos count down here).
    virtual void update(float /*realDeltaTime*/) {}

  protected:
    virtual void onCall(const std::string& method, const std::vector<std::string>& args) = 0;

  private:
    std::mutex mutex_;
    std::vector<HostMessage> inbox_;
};

// Logs each call; answers nothing.
class LoggingHost : public HostBridge {
  protected:
    void onCall(const std::string& method, const std::vector<std::string>& args) override;
};

// For tests: records calls and answers from a script of replies per method.
class RecordingHost : public HostBridge {
  public:
    struct Call {
        std::string method;
        std::vector<std::string> args;
    };
    std::vector<Call> calls;
    std::map<std::string, std::vector<HostMessage>> replies;
    bool throwOnCall = false;
    int count(const std::string& method) const;

  protected:
    void onCall(const std::string& method, const std::vector<std::string>& args) override;
};

} // namespace engine
