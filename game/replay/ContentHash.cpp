/*
 * Boils a content folder down to one hash and remembers it per folder path for the life of the
 * process. It lists the regular files, sorts them, then feeds path, size and bytes of each into
 * one running hash.
 */
#include "game/replay/ContentHash.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

#include "game/replay/WorldCheck.h"

#ifndef RAGRIDE_BUILD_ID
#define RAGRIDE_BUILD_ID "unknown"
#endif

namespace game {

std::string contentHash(const std::string& contentDir) {
    static std::mutex lock; // batch runs ask from several threads at once
    static std::map<std::string, std::string> known;
    // Held through the whole computation, so threads asking for the same folder wait and then find
    // the stored result.
    std::lock_guard<std::mutex> hold(lock);
    if (auto it = known.find(contentDir); it != known.end()) return it->second;
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(contentDir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file()) files.push_back(fs::relative(it->path(), contentDir).generic_string());
    // The directory walk has no fixed order, and the hash depends on order.
    std::sort(files.begin(), files.end());
    Fnv64 h;
    for (const std::string& f : files) {
        h.add(f);
        h.add("\n", 1);
        std::ifstream in(contentDir + "/" + f, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The size marks where a file's bytes end, so the split between files counts toward the
        // hash too.
        const uint64_t n = bytes.size();
        h.add(&n, sizeof n);
        h.add(bytes);
    }
    return known[contentDir] = hex64(h.value);
}

std::string buildId() { return RAGRIDE_BUILD_ID; }

} // namespace game
