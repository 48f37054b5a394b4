/*
 * Turns the JSON text of a clip file into checked, immutable clips and samples their keys at a
 * given time. parseClipSet checks the outer shape and hands each clip to loadClip, which passes
 * tracks to loadTrack and key lists to loadKeys. All of them share one LoadContext, whose object
 * path and field are updated on the way down so that a failure names the exact spot. The sample
 * methods rely on the strictly rising key times that loading enforces.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <tuple>

#include "engine/io/SceneFile.h"

namespace engine {

namespace {

struct WrapName {
    WrapMode mode;
    const char* name;
};
// Both directions read this table: wrapModeName for saving and FieldTraits::load for reading, so a
// name that was written can be read back. A new mode needs a row here and its name in the message
// of load.
constexpr WrapName kWrapNames[] = {{WrapMode::Default, "default"},
                                   {WrapMode::Loop, "loop"},
                                   {WrapMode::Once, "once"},
                                   {WrapMode::Hold, "hold"}};

// Appends the keys of one property to out; read converts the loaded vector into the stored value,
// such as degrees into a quaternion.
template <class Keys, class Read> void loadKeys(const Json& j, Keys& out, LoadContext& c, Read read) {
    if (!j.is_array()) c.fail("expected a list of keys [time, [x, y, z]], got " + jsonKind(j));
    const std::string field = c.field;
    for (size_t i = 0; i < j.size(); ++i) {
        // The index extends the caller's field, so a bad third key of an arm's position is
        // reported as tracks.arm.position[2].
        c.field = field + "[" + std::to_string(i) + "]";
        const Json& k = j[i];
        if (!k.is_array() || k.size() != 2 || !k[0].is_number())
            c.fail("expected a key [time, [x, y, z]], got " + jsonKind(k));
        const float t = k[0].get<float>();
        // Equal times are refused as well as falling ones: bracket searches a sorted list and
        // divides by the gap between neighbouring keys, which must not be zero.
        if (!out.keys.empty() && t <= out.keys.back().first) c.fail("key times must rise");
        Vec3 v{};
        FieldTraits<Vec3>::load(k[1], v, c);
        out.keys.emplace_back(t, read(v));
    }
    // Restored because the caller goes on using the same context for its next property.
    c.field = field;
}

// The pair of keys around t and the fraction between them; both the same key outside the range.
template <class K> std::tuple<const K*, const K*, float> bracket(const std::vector<K>& keys, float t) {
    // The keys must not be empty, since front and back are read first. These two exits also
    // guarantee that the search below finds a key with another one before it.
    if (t <= keys.front().first) return {&keys.front(), &keys.front(), 0.0f};
    if (t >= keys.back().first) return {&keys.back(), &keys.back(), 0.0f};
    // Finds the first key later than t. With keys at 0, 0.5 and 2 and t = 1, hi is the key at 2,
    // lo the one at 0.5, and the fraction is 0.5 / 1.5, about 0.33.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const K& k) { return v < k.first; });
    auto lo = hi - 1;
    return {&*lo, &*hi, (t - lo->first) / (hi->first - lo->first)};
}

// Reads one object's track. A property that is left out keeps an empty key list, which the player
// takes as not animated.
ClipTrack loadTrack(const std::string& path, const Json& j, LoadContext& c) {
    ClipTrack track;
    track.path = path;
    if (!j.is_object()) c.fail("expected {\"position\"|\"rotation\"|\"scale\": keys}, got " + jsonKind(j));
    const std::string field = c.field;
    for (auto& [key, value] : j.items()) {
        c.field = field + "." + key;
        if (key == "position")
            loadKeys(value, track.position, c, [](Vec3 v) { return v; });
        else if (key == "scale")
            loadKeys(value, track.scale, c, [](Vec3 v) { return v; });
        else if (key == "rotation")
            loadKeys(value, track.rotation, c, [](Vec3 deg) { return Quat(deg * kDeg2Rad); });
        else
            c.fail("unknown key \"" + key + "\" (a track has position, rotation and scale)");
    }
    c.field = field;
    return track;
}

AnimationClip loadClip(const std::string& name, const Json& j, LoadContext& c) {
    AnimationClip clip;
    clip.name = name;
    if (!j.is_object()) c.fail("expected a clip object, got " + jsonKind(j));
    // Kept apart from the value, so that a length of 0 written in the file is not replaced by the
    // last key's time.
    bool lengthGiven = false;
    for (auto& [key, value] : j.items()) {
        c.field = key;
        if (key == "length") {
            FieldTraits<float>::load(value, clip.length, c);
            if (clip.length < 0) c.fail("a length cannot be negative");
            lengthGiven = true;
        } else if (key == "layer") {
            FieldTraits<int>::load(value, clip.layer, c);
        } else if (key == "speed") {
            FieldTraits<float>::load(value, clip.speed, c);
        } else if (key == "wrap") {
            FieldTraits<WrapMode>::load(value, clip.wrap, c);
        } else if (key == "tracks") {
            if (!value.is_object()) c.fail("expected {\"child/path\": track}, got " + jsonKind(value));
            for (auto& [path, track] : value.items()) {
                // The empty path is shown as a pair of quotes, as the message would otherwise name
                // nothing after the dot.
                c.field = "tracks." + (path.empty() ? std::string("\"\"") : path);
                clip.tracks.push_back(loadTrack(path, track, c));
            }
        } else {
            c.fail("unknown key \"" + key + "\" (a clip has length, layer, speed, wrap and tracks)");
        }
    }
    c.field.clear();
    // Without a given length the clip ends with its latest key: position keys up to 1.2 and
    // rotation keys up to 2 give 2. Empty properties count as 0, so a clip without keys has length
    // 0.
    if (!lengthGiven)
        for (const ClipTrack& t : clip.tracks)
            clip.length =
                std::max({clip.length, t.position.endTime(), t.rotation.endTime(), t.scale.endTime()});
    return clip;
}

} // namespace

const char* wrapModeName(WrapMode m) {
    for (const WrapName& w : kWrapNames)
        if (w.mode == m) return w.name;
    return "default";
}

// Names must match exactly, including case. On failure v is left as it was.
void FieldTraits<WrapMode>::load(const Json& j, WrapMode& v, LoadContext& c) {
    if (j.is_string())
        for (const WrapName& w : kWrapNames)
            if (j.get<std::string>() == w.name) {
                v = w.mode;
                return;
            }
    c.fail("expected \"default\", \"loop\", \"once\" or \"hold\", got " +
           (j.is_string() ? j.dump() : jsonKind(j)));
}

// Needs at least one key; callers check empty() first. Outside the key range both ends are the
// same key, so the mix returns its value unchanged.
Vec3 VectorKeys::sample(float t) const {
    auto [a, b, f] = bracket(keys, t);
    return glm::mix(a->second, b->second, f);
}

// Needs at least one key, as above. Slerp takes the shorter way round, so keys of 0 and 270
// degrees about one axis pass through -45 halfway, not 135; a longer turn needs keys in between.
Quat RotationKeys::sample(float t) const {
    auto [a, b, f] = bracket(keys, t);
    return glm::slerp(a->second, b->second, f);
}

// The result belongs to the set, or is null for an unknown name.
const AnimationClip* ClipSet::find(const std::string& name) const {
    auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second.get();
}

ClipSet parseClipSet(const std::string& text, const std::string& fileName) {
    Json j = SceneFile::parse(text, fileName);
    LoadContext c;
    c.file = fileName;
    ClipSet set;
    set.file = fileName;
    if (!j.is_object() || !j.contains("clips") || !j["clips"].is_object())
        c.fail("expected {\"clips\": {\"name\": clip, ...}}");
    // Unknown keys are refused before any clip is read, so a misspelt entry is an error instead of
    // being ignored.
    for (auto& [key, value] : j.items())
        if (key != "clips") {
            c.field = key;
            c.fail("unknown key \"" + key + "\" (a clip file has only \"clips\")");
        }
    for (auto& [name, value] : j["clips"].items()) {
        c.objectPath = "clips/" + name;
        set.clips[name] = std::make_shared<const AnimationClip>(loadClip(name, value, c));
    }
    return set;
}

} // namespace engine
