#pragma once
#include <functional>
#include <sstream>
#include <string>

namespace engine {

enum class LogLevel { Info, Warn, Error };

// One line per call, to stderr unless a sink is installed (tests capture lines this way).
void logLine(LogLevel level, const std::string& text);

using LogSink = std::function<void(LogLevel, const std::string&)>;
// Replaces the sink; returns the previous one so a test can restore it.
LogSink setLogSink(LogSink sink);

namespace detail {
template <class... A> std::string concat(const A&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}
} // namespace detail

template <class... A> void logInfo(const A&... parts) { logLine(LogLevel::Info, detail::concat(parts...)); }
template <class... A> void logWarn(const A&... parts) { logLine(LogLevel::Warn, detail::concat(parts...)); }
template <class... A> void logError(const A&... parts) { logLine(LogLevel::Error, detail::concat(parts...)); }

// Collects log lines for the lifetime of the object; restores the old sink afterwards.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    const std::string& text() const { return text_; }
    bool contains(const std::string& s) const { return text_.find(s) != std::string::npos; }
    int count(const std::string& s) const;

  private:
    std::string text_;
    LogSink previous_;
};

} // namespace engine
