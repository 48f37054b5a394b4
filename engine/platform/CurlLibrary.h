#pragma once
#include <curl/curl.h>

#include <string>

namespace engine {

// libcurl, opened on the first download instead of at program start: linked in, it and the thirty
// libraries it needs cost every run about a third of its start-up, and most runs fetch nothing.
struct CurlLibrary {
    CURLcode (*global_init)(long flags) = nullptr;
    CURL* (*easy_init)() = nullptr;
    CURLcode (*easy_setopt)(CURL* curl, CURLoption option, ...) = nullptr;
    CURLcode (*easy_perform)(CURL* curl) = nullptr;
    CURLcode (*easy_getinfo)(CURL* curl, CURLINFO info, ...) = nullptr;
    void (*easy_cleanup)(CURL* curl) = nullptr;
    const char* (*easy_strerror)(CURLcode code) = nullptr;

    // Opened and initialised once per process (thread-safe); null when it cannot be, with the reason
    // in `error`.
    static const CurlLibrary* get(std::string& error);
};

} // namespace engine
