/*
 * Turns the text of clip files into shared read-only clip sets and keeps each result under its
 * name. A lookup goes to the disk only when the name is not in the map yet, and failures are
 * stored like successes, so a bad file is not read again. Text handed in directly goes through the
 * same parser but replaces what was stored.
 */
#include "engine/anim/ClipLibrary.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {
ClipLibrary::Entry parse(const std::string& text, const std::string& name) {
    ClipLibrary::Entry e;
    try {
        e.clips = std::make_shared<const ClipSet>(parseClipSet(text, name));
    } catch (const LoadError& err) {
        e.error = err.what();
        ClipSet empty;
        empty.file = name;
        e.clips = std::make_shared<const ClipSet>(std::move(empty));
    }
    return e;
}
} // namespace

ClipLibrary& ClipLibrary::of(Runtime& runtime) {
    if (ClipLibrary* l = runtime.service<ClipLibrary>()) return *l;
    return runtime.setService(std::make_unique<ClipLibrary>(runtime));
}

const ClipLibrary::Entry& ClipLibrary::get(const std::string& name) {
    if (auto it = files_.find(name); it != files_.end()) return it->second;
    if (name.find("..") != std::string::npos) {
        // Parsing an empty document gives the entry a set that is not null; only the reason is
        // then filled in.
        Entry e = parse("{\"clips\": {}}", name);
        e.error = name + ": clip files stay inside the content folder";
        return files_[name] = std::move(e);
    }
    std::ifstream in(runtime_.contentPath(name), std::ios::binary);
    if (!in) {
        Entry e = parse("{\"clips\": {}}", name);
        e.error = name + ": cannot read the clip file";
        return files_[name] = std::move(e);
    }
    std::ostringstream s;
    s << in.rdbuf();
    return files_[name] = parse(s.str(), name);
}

// The map entry is overwritten in place, so references returned earlier show the new contents,
// while holders of the old clips pointer keep the old set.
const ClipLibrary::Entry& ClipLibrary::add(const std::string& name, const std::string& jsonText) {
    return files_[name] = parse(jsonText, name);
}

} // namespace engine
