#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace engine {

// What a clip does when its time runs past its length. Default takes the player's own mode.
enum class WrapMode { Default, Loop, Once, Hold };

const char* wrapModeName(WrapMode m);

template <> struct FieldTraits<WrapMode> {
    static void load(const Json& j, WrapMode& v, LoadContext& c);
    static Json save(const WrapMode& v) { return wrapModeName(v); }
    static void remap(WrapMode&, const CopyContext&) {}
};

// Keys of one vector property, sorted by time; linear between keys, constant outside them.
struct VectorKeys {
    std::vector<std::pair<float, Vec3>> keys;
    bool empty() const { return keys.empty(); }
    Vec3 sample(float t) const;
    float endTime() const { return keys.empty() ? 0 : keys.back().first; }
};

// Rotation keys are written as Euler angles in degrees and kept as quaternions, slerped between keys.
struct RotationKeys {
    std::vector<std::pair<float, Quat>> keys;
    bool empty() const { return keys.empty(); }
    Quat sample(float t) const;
    float endTime() const { return keys.empty() ? 0 : keys.back().first; }
};

// The animated local pose of one object below the player ("" is the player's own object).
struct ClipTrack {
    std::string path;
    VectorKeys position, scale;
    RotationKeys rotation;
};

// A named clip with the defaults its playing state starts from.
struct AnimationClip {
    std::string name;
    float length = 0; // seconds at speed 1; the last key's time unless the file says otherwise
    int layer = 0;
    float speed = 1;
    WrapMode wrap = WrapMode::Default;
    std::vector<ClipTrack> tracks;
};

// The clips of one file, by name.
struct ClipSet {
    std::string file; // as named in content, for messages
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
    const AnimationClip* find(const std::string& name) const;
};

// Reads a clip file's text. Throws LoadError naming the file, the clip and the key at fault.
ClipSet parseClipSet(const std::string& text, const std::string& fileName);

} // namespace engine
