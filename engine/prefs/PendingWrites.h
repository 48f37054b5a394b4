#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One write to the settings store: kind "int", "float", "string", "" (delete) or "*" (delete all).
struct PrefsWrite {
    std::string key, kind, text;
    double number = 0;
};

// The side file where writes a locked store kept out wait for the next start: "<store>.pending".
// JSON, one array of the writes in the order they were made; written to a temporary file and renamed,
// so a reader sees the old file or the whole new one.
std::string pendingWritesPath(const std::string& storePath);

// "" on success, otherwise what went wrong.
std::string savePendingWrites(const std::string& file, const std::vector<PrefsWrite>& writes);

// The writes in order; none with `error` set when the file is unreadable or not a list of writes.
std::optional<std::vector<PrefsWrite>> loadPendingWrites(const std::string& file, std::string& error);

} // namespace engine
