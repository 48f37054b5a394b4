/*
 * Saves waiting settings writes as a JSON array and reads them back in the same order. Saving
 * builds the whole text first, writes it to a temporary file beside the target and renames that
 * over the target, so a failure on the way leaves the earlier file in place. Loading checks each
 * entry and gives back either the complete list or none, with a reason.
 */
#include "engine/prefs/PendingWrites.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace engine {

namespace {
using Json = nlohmann::json;

Json toJson(const PrefsWrite& w) {
    Json j = {{"key", w.key}, {"kind", w.kind}};
    if (w.kind == "string") j["value"] = w.text;
    // The number is a double for both kinds, so an int 5 is stored as 5.0; reading accepts any
    // JSON number.
    if (w.kind == "int" || w.kind == "float") j["value"] = w.number;
    return j;
}

// A write as the store would take it, or none.
std::optional<PrefsWrite> fromJson(const Json& j) {
    if (!j.is_object() || !j.contains("key") || !j["key"].is_string() || !j.contains("kind") || !j["kind"].is_string())
        return std::nullopt;
    PrefsWrite w{j["key"].get<std::string>(), j["kind"].get<std::string>(), "", 0};
    if (w.kind == "string") {
        if (!j.contains("value") || !j["value"].is_string()) return std::nullopt;
        w.text = j["value"].get<std::string>();
    } else if (w.kind == "int" || w.kind == "float") {
        if (!j.contains("value") || !j["value"].is_number()) return std::nullopt;
        // Deletes carry no value: "" and "*" pass the last branch, and any other kind is refused.
        w.number = j["value"].get<double>();
    } else if (w.kind != "" && w.kind != "*") {
        return std::nullopt;
    }
    return w;
}
} // namespace

std::string pendingWritesPath(const std::string& storePath) { return storePath + ".pending"; }

std::string savePendingWrites(const std::string& file, const std::vector<PrefsWrite>& writes) {
    Json list = Json::array();
    for (const PrefsWrite& w : writes) list.push_back(toJson(w));
    const std::string text = list.dump(1) + "\n";
    const std::string temp = file + ".tmp";
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) return "cannot create " + temp;
    // On disk before the rename makes it the side file: a power cut leaves the old file or the new one.
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0 &&
                         fsync(fileno(out)) == 0;
    // `fclose` stands first so that the file is closed even after a failed write. Its own result
    // counts as well, since closing can report an error.
    if (std::fclose(out) != 0 || !written) {
        std::remove(temp.c_str());
        return "cannot write " + temp;
    }
    std::error_code ec;
    // The temporary name is the target plus ".tmp", so both are in one folder and the rename can
    // replace the target in a single step.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::remove(temp.c_str());
        return "cannot rename " + temp + " to " + file + ": " + ec.message();
    }
    return "";
}

std::optional<std::vector<PrefsWrite>> loadPendingWrites(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // With exceptions turned off, bad JSON yields a discarded value, tested below. An empty file
    // ends there too, while "[]" is a valid list of no writes.
    const Json list = Json::parse(text, nullptr, false);
    if (list.is_discarded() || !list.is_array()) {
        error = "not a list of writes";
        return std::nullopt;
    }
    std::vector<PrefsWrite> writes;
    for (size_t i = 0; i < list.size(); ++i) {
        std::optional<PrefsWrite> w = fromJson(list[i]);
        if (!w) {
            error = "write " + std::to_string(i) + " is not a key, a kind and a value of that kind";
            // One bad entry rejects the whole list, so the caller never gets just the writes
            // before it. The index in the message counts from 0.
            return std::nullopt;
        }
        writes.push_back(std::move(*w));
    }
    return writes;
}

} // namespace engine
