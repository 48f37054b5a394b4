/*
 * Loads libcurl at run time and fills a table of function pointers from it. The first get() does
 * the loading and curl's global set-up; later calls reuse that outcome, whether success or
 * failure.
 */
#include "engine/platform/CurlLibrary.h"

#include <dlfcn.h>

namespace engine {

namespace {

struct Loaded {
    CurlLibrary library;
    std::string error;
    bool ok = false;
};

template <class F> bool bind(void* handle, const char* name, F& target, std::string& error) {
    target = reinterpret_cast<F>(dlsym(handle, name));
    if (!target) error = std::string("libcurl has no ") + name;
    return target != nullptr;
}

Loaded open() {
    Loaded l;
    // Never closed: transfers and curl's own threads may use it until the process ends.
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        l.error = std::string("cannot load libcurl: ") + (why ? why : "unknown reason");
        return l;
    }
    CurlLibrary& c = l.library;
    // The chain stops at the first missing symbol, so the error names that one and global_init is
    // called only when every pointer is set.
    l.ok = bind(handle, "curl_global_init", c.global_init, l.error) &&
           bind(handle, "curl_easy_init", c.easy_init, l.error) &&
           bind(handle, "curl_easy_setopt", c.easy_setopt, l.error) &&
           bind(handle, "curl_easy_perform", c.easy_perform, l.error) &&
           bind(handle, "curl_easy_getinfo", c.easy_getinfo, l.error) &&
           bind(handle, "curl_easy_cleanup", c.easy_cleanup, l.error) &&
           bind(handle, "curl_easy_strerror", c.easy_strerror, l.error);
    if (l.ok && c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        l.ok = false;
        l.error = "curl_global_init failed";
    }
    return l;
}

} // namespace

const CurlLibrary* CurlLibrary::get(std::string& error) {
    // A function-local static is initialised once even if threads race here. A failed load is kept
    // too, so it is not retried.
    static const Loaded loaded = open();
    if (!loaded.ok) error = loaded.error;
    return loaded.ok ? &loaded.library : nullptr;
}

} // namespace engine
