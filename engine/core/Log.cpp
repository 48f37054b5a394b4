/*
 * Routes each line to the calling thread's sink, or to stderr when that thread has none. A
 * LogCapture swaps its own sink in and later puts the former back, so nested captures must end in
 * reverse order of creation.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
LogSink& sink() {
    thread_local LogSink s; // a capture sees the lines of its own thread's runs
    return s;
}
const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "";
    case LogLevel::Warn:
        return "warning: ";
    case LogLevel::Error:
        return "error: ";
    }
    return "";
}
} // namespace

void logLine(LogLevel level, const std::string& text) {
    if (sink()) {
        sink()(level, text);
        return;
    }
    std::fprintf(stderr, "%s%s\n", prefix(level), text.c_str());
}

LogSink setLogSink(LogSink s) {
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

LogCapture::LogCapture() {
    // The sink holds `this`, so the capture must stay at its address while installed; its lines do
    // not reach the previous sink.
    previous_ = setLogSink([this](LogLevel level, const std::string& line) {
        text_ += prefix(level);
        text_ += line;
        text_ += '\n';
    });
}

LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

int LogCapture::count(const std::string& s) const {
    int n = 0;
    // Resumes past each match, so overlaps are not counted: "aa" is found once in "aaa".
    for (size_t at = text_.find(s); at != std::string::npos; at = text_.find(s, at + s.size())) ++n;
    return n;
}

} // namespace engine
