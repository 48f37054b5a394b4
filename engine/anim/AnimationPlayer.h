#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T> class FieldList;

// The playing state of one clip on one player. Scripts change layer, speed and wrap after the
// player has started; the clip's own values are where they begin.
struct AnimationState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    int layer = 0;
    float speed = 1;
    WrapMode wrap = WrapMode::Default;
    float time = 0;   // seconds into the clip, scaled by speed
    float weight = 0; // its own weight, 0..1
    bool enabled = false;

    float length() const { return clip->length; }
};

// One line of the readout: a playing clip, its own weight and the share of the pose it gets after
// the higher layers took theirs.
struct PlayingClip {
    std::string name;
    int layer = 0;
    float time = 0;
    float speed = 1;
    float weight = 0;
    float share = 0;
    std::string wrap;
};

// The playing clips as the dump shows them; content cannot set them.
struct PlayingClips {
    std::vector<PlayingClip> clips;
};

template <> struct FieldTraits<PlayingClips> {
    static void load(const Json& j, PlayingClips& v, LoadContext& c);
    static Json save(const PlayingClips& v);
    static void remap(PlayingClips&, const CopyContext&) {}
};

// Plays named clips of keyframed local poses on the children of its object. Layers blend from the
// highest down: each layer takes what its clips weigh (at most what is left), lower layers share
// the rest, and the pose at rest fills whatever no clip claims. Times advance after every
// component's frame, so a clip chosen in a frame shows in that frame.
//
// Operations on a clip the file does not have do nothing: the missing names were logged when the
// player started.
class AnimationPlayer : public Component {
  public:
    std::string clips;                  // content name of the clip file, "anim/hero.json"
    WrapMode wrapMode = WrapMode::Once; // for clips whose own mode is "default"
    std::string playOnStart;            // a clip to start with; empty starts none

    static void fields(FieldList<AnimationPlayer>& f);
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    AnimationState* state(const std::string& name);
    bool has(const std::string& name) const;
    bool isPlaying(const std::string& name) const;
    // The clip file's path as content names it, for messages.
    const std::string& clipFile() const { return clips; }

    // Starts the clip at full weight (from its beginning unless it is playing) and stops the other
    // clips of its layer.
    void play(const std::string& name);
    // Fades the clip in to weight 1 and the others of its layer out to 0 (stopping them there), each
    // at the rate of one whole weight per `fadeLength` seconds. Repeating the call changes nothing.
    void crossFade(const std::string& name, float fadeLength);
    // Moves the clip's weight towards `target` over `fadeLength`, starting it if it is stopped; other
    // clips are left alone and the clip keeps playing at weight 0.
    void blend(const std::string& name, float target, float fadeLength);
    // Plays the clip (as play does) once the clips of its layer that are playing now have all ended.
    void playQueued(const std::string& name);
    void stop(const std::string& name);
    void stop();

    std::vector<PlayingClip> playing() const;

    // Moves times and fades on by `dt` game seconds and poses the children. The scene's animation
    // pass calls it once a frame.
    void advance(float dt);

  private:
    struct Fade {
        std::string name;
        float target;
        float rate; // weight per second
        bool stopAtZero;
    };
    struct Queued {
        std::string name;
        std::set<std::string> waitFor;
    };
    struct Binding {
        std::string path;
        Ref<Object> target;
        Vec3 restPosition, restScale;
        Quat restRotation;
        bool hasPosition = false, hasRotation = false, hasScale = false;
    };

    void loadClips();
    void bind();
    WrapMode effectiveWrap(const AnimationState& s) const;
    void setFade(const std::string& name, float target, float fadeLength, bool stopAtZero);
    void clearFade(const std::string& name);
    void startQueued();
    void pose();
    // Each enabled state's share of a property animated by `animates`, highest layer first.
    template <class Pred> std::vector<std::pair<const AnimationState*, float>> shares(Pred animates) const;

    std::vector<AnimationState> states_;
    std::vector<Fade> fades_;
    std::vector<Queued> queue_;
    std::vector<Binding> bindings_;
    bool loaded_ = false;
};

} // namespace engine
