/*
 * Plays the clips of one file on an object and its children, mixed by layer and weight. States are
 * built once from the file; play, crossFade, blend, playQueued and stop change states, fades and
 * the queue but touch no transform. AnimationPass calls advance late in the frame, which moves
 * clip times, then fades, then the queue, and finally has pose write the mix over the rest poses
 * that bind recorded. Fades and queue entries name their clips, and the names are looked up again
 * at each use.
 */
#include "engine/anim/AnimationPlayer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/anim/ClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Advances every started player after the components' frame, so that clips chosen in a frame
// pose the children before that frame is drawn.
class AnimationPass : public SceneSystem {
  public:
    using SceneSystem::SceneSystem;
    void add(AnimationPlayer& p) { players_.emplace_back(&p); }
    // Players that are gone are dropped first. Inactive or disabled ones stay in the list but are
    // not advanced, so their clips and fades stand still until they are enabled again.
    void lateFrame() override {
        const float dt = scene().time().deltaTime;
        std::erase_if(players_, [](const Ref<AnimationPlayer>& p) { return !p; });
        // Walks by index and reads the size anew each round, so a player added during the loop
        // does not invalidate it.
        for (size_t i = 0; i < players_.size(); ++i)
            if (AnimationPlayer* p = players_[i].get(); p && p->isActiveAndEnabled()) p->advance(dt);
    }

  private:
    std::vector<Ref<AnimationPlayer>> players_;
};

// Returns null when the clip does not animate this path. The pointer leads into the clip's own
// track list.
const ClipTrack* trackFor(const AnimationClip& clip, const std::string& path) {
    for (const ClipTrack& t : clip.tracks)
        if (t.path == path) return &t;
    return nullptr;
}

} // namespace

void FieldTraits<PlayingClips>::load(const Json&, PlayingClips&, LoadContext& c) {
    c.fail("the playing clips are the player's own state; start one with playOnStart");
}

Json FieldTraits<PlayingClips>::save(const PlayingClips& v) {
    Json out = Json::array();
    for (const PlayingClip& p : v.clips)
        out.push_back({{"name", p.name},
                       {"layer", p.layer},
                       {"time", p.time},
                       {"speed", p.speed},
                       {"wrap", p.wrap},
                       {"weight", p.weight},
                       {"share", p.share}});
    return out;
}

void AnimationPlayer::fields(FieldList<AnimationPlayer>& f) {
    // "playing" can be read but not set: its setter does nothing, and loading it from a file
    // fails.
    f.add("clips", &AnimationPlayer::clips)
        .add("wrapMode", &AnimationPlayer::wrapMode)
        .add("playOnStart", &AnimationPlayer::playOnStart)
        .prop<PlayingClips>(
            "playing", [](const AnimationPlayer& p) { return PlayingClips{p.playing()}; },
            [](AnimationPlayer&, const PlayingClips&) {});
    // The typed pointer picks the stop that takes a name; stop is overloaded, so its bare address
    // would be ambiguous in the call below.
    void (AnimationPlayer::*stopOne)(const std::string&) = &AnimationPlayer::stop;
    f.method("Play", &AnimationPlayer::play).method("Stop", stopOne);
}

void AnimationPlayer::onCreate() { loadClips(); }

// Called from both onCreate and onStart; the flag lets the first call settle the list of states,
// so clips are not added twice. Layer, speed and wrap are copied into the state, so changing them
// there leaves the clip itself alone.
void AnimationPlayer::loadClips() {
    if (loaded_) return;
    loaded_ = true;
    if (clips.empty()) return;
    const ClipLibrary::Entry& file = ClipLibrary::of(runtime()).get(clips);
    if (!file.error.empty())
        logError(scene().name(), ": ", object().path(), ": AnimationPlayer.clips: ", file.error,
                 "; the player has no clips");
    for (auto& [name, clip] : file.clips->clips) {
        AnimationState s;
        s.name = name;
        s.clip = clip;
        s.layer = clip->layer;
        s.speed = clip->speed;
        s.wrap = clip->wrap;
        states_.push_back(std::move(s));
    }
}

void AnimationPlayer::onStart() {
    loadClips();
    // Binding needs the loaded states, and must come before the first advance, since from then on
    // the children hold animated poses instead of their rest poses.
    bind();
    scene().system<AnimationPass>().add(*this);
    if (!playOnStart.empty()) {
        // An unknown name is only reported here; play then finds no state and does nothing.
        if (!has(playOnStart))
            logError(scene().name(), ": ", object().path(), ": AnimationPlayer.playOnStart: ", clips,
                     " has no clip \"", playOnStart, "\"");
        play(playOnStart);
    }
}

void AnimationPlayer::onDestroy() { bindings_.clear(); }

// Rest poses are taken once, from the children as the scene placed them.
void AnimationPlayer::bind() {
    bindings_.clear();
    // Maps a path to an index into bindings_, not to a pointer, because the vector may reallocate
    // as it grows. Clips that animate the same child share one binding.
    std::map<std::string, size_t> byPath;
    std::vector<std::string> unknown;
    for (const AnimationState& s : states_)
        for (const ClipTrack& t : s.clip->tracks) {
            auto it = byPath.find(t.path);
            if (it == byPath.end()) {
                Object* target = t.path.empty() ? &object() : object().findChild(t.path);
                if (!target) {
                    // A missing child gets no binding, so each clip that names it comes through
                    // here again; the check keeps it from being listed twice in the message.
                    if (std::find(unknown.begin(), unknown.end(), t.path) == unknown.end())
                        unknown.push_back(t.path);
                    continue;
                }
                Binding b;
                b.path = t.path;
                b.target = target;
                b.restPosition = target->transform().localPosition();
                b.restRotation = target->transform().localRotation();
                b.restScale = target->transform().localScale();
                it = byPath.emplace(t.path, bindings_.size()).first;
                bindings_.push_back(b);
            }
            Binding& b = bindings_[it->second];
            // The flags gather over all clips: if one clip moves a child and another turns it,
            // both properties are written every frame, whichever clip is playing.
            b.hasPosition |= !t.position.empty();
            b.hasRotation |= !t.rotation.empty();
            b.hasScale |= !t.scale.empty();
        }
    if (!unknown.empty()) {
        std::string list;
        for (const std::string& u : unknown) list += (list.empty() ? "\"" : ", \"") + u + "\"";
        logError(scene().name(), ": ", object().path(), ": AnimationPlayer.clips: ", clips,
                 " animates children this object does not have: ", list, "; those tracks are skipped");
    }
}

// The pointer leads into states_, so it holds only while that vector does not grow. Null means an
// unknown name, which the playback methods treat as nothing to do.
AnimationState* AnimationPlayer::state(const std::string& name) {
    for (AnimationState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

bool AnimationPlayer::has(const std::string& name) const {
    return std::any_of(states_.begin(), states_.end(),
                       [&](const AnimationState& s) { return s.name == name; });
}

// Weight does not matter here: a clip faded to 0 by blend, or one resting at its end in Hold mode,
// still counts as playing.
bool AnimationPlayer::isPlaying(const std::string& name) const {
    return std::any_of(states_.begin(), states_.end(),
                       [&](const AnimationState& s) { return s.name == name && s.enabled; });
}

// The state's own mode wins, then the player's; if both are Default, the clip plays once. Default
// is therefore never returned.
WrapMode AnimationPlayer::effectiveWrap(const AnimationState& s) const {
    WrapMode m = s.wrap == WrapMode::Default ? wrapMode : s.wrap;
    return m == WrapMode::Default ? WrapMode::Once : m;
}

void AnimationPlayer::clearFade(const std::string& name) {
    std::erase_if(fades_, [&](const Fade& f) { return f.name == name; });
}

// Moves a clip's weight towards target, at once if fadeLength is 0 or less. A clip has at most one
// fade, because the old one is removed first.
void AnimationPlayer::setFade(const std::string& name, float target, float fadeLength, bool stopAtZero) {
    AnimationState* s = state(name);
    if (!s) return;
    clearFade(name);
    if (fadeLength <= 0) {
        s->weight = target;
        if (stopAtZero && target <= 0) {
            s->enabled = false;
            s->time = 0;
        }
        return;
    }
    if (s->weight == target) {
        if (stopAtZero && target <= 0) s->enabled = false;
        return;
    }
    // The rate is for a full change from 0 to 1, so a partial one ends sooner: with a fadeLength
    // of 0.4 the rate is 2.5 per second, and going from 0.5 to 0 takes 0.2 seconds.
    fades_.push_back({name, target, 1.0f / fadeLength, stopAtZero});
}

void AnimationPlayer::play(const std::string& name) {
    AnimationState* s = state(name);
    if (!s) return;
    // Only clips on the same layer are cut off; other layers play on.
    for (AnimationState& other : states_)
        if (&other != s && other.layer == s->layer && other.enabled) {
            other.enabled = false;
            other.time = 0;
            clearFade(other.name);
        }
    clearFade(name);
    // A clip that is already playing keeps its time, so calling play every frame does not restart
    // it.
    if (!s->enabled) s->time = 0;
    s->enabled = true;
    s->weight = 1;
}

// Fades one clip in while the other clips of its layer fade out and stop at zero. If the clip is
// itself still fading out, it turns back from its current weight and time without a jump.
void AnimationPlayer::crossFade(const std::string& name, float fadeLength) {
    AnimationState* s = state(name);
    if (!s) return;
    if (!s->enabled) {
        s->enabled = true;
        s->time = 0;
        s->weight = 0;
    }
    setFade(name, 1, fadeLength, false);
    for (AnimationState& other : states_)
        if (&other != s && other.layer == s->layer && other.enabled) setFade(other.name, 0, fadeLength, true);
}

// Changes this clip's weight alone. Even at target 0 it stays enabled and its time runs on, unlike
// the clips that crossFade fades out.
void AnimationPlayer::blend(const std::string& name, float target, float fadeLength) {
    AnimationState* s = state(name);
    if (!s) return;
    if (!s->enabled) {
        s->enabled = true;
        s->time = 0;
        s->weight = 0;
    }
    setFade(name, std::clamp(target, 0.0f, 1.0f), fadeLength, false);
}

void AnimationPlayer::playQueued(const std::string& name) {
    const AnimationState* s = state(name);
    if (!s) return;
    // Waits for the clips playing on this layer right now, this one included if it is playing;
    // clips started later are not waited for. With none playing the set is empty, and startQueued
    // below starts the clip at once.
    Queued q{name, {}};
    for (const AnimationState& other : states_)
        if (other.enabled && other.layer == s->layer) q.waitFor.insert(other.name);
    queue_.push_back(std::move(q));
    startQueued();
}

void AnimationPlayer::stop(const std::string& name) {
    AnimationState* s = state(name);
    if (!s) return;
    s->enabled = false;
    s->time = 0;
    clearFade(name);
    // A stopped clip is not started later by an old queue either.
    std::erase_if(queue_, [&](const Queued& q) { return q.name == name; });
}

void AnimationPlayer::stop() {
    for (AnimationState& s : states_) {
        s.enabled = false;
        s.time = 0;
    }
    fades_.clear();
    queue_.clear();
}

// Starts each entry whose awaited clips have all stopped. A clip in Loop or Hold mode does not
// stop by itself, so an entry behind it waits until something else stops that clip.
void AnimationPlayer::startQueued() {
    for (size_t i = 0; i < queue_.size();) {
        bool waiting = std::any_of(queue_[i].waitFor.begin(), queue_[i].waitFor.end(),
                                   [&](const std::string& n) { return isPlaying(n); });
        if (waiting) {
            ++i;
            continue;
        }
        // Copied before the erase destroys the entry. The index stays put, as the next entry moves
        // into this place.
        std::string name = queue_[i].name;
        queue_.erase(queue_.begin() + long(i));
        play(name);
    }
}

void AnimationPlayer::advance(float dt) {
    for (AnimationState& s : states_) {
        if (!s.enabled) continue;
        s.time += dt * s.speed;
        const float len = s.length();
        switch (effectiveWrap(s)) {
        case WrapMode::Loop:
            // Kept inside one loop, so long runs do not wear away float precision.
            if (len > 0) {
                // fmod keeps the sign of the time, so a clip played backwards needs the length
                // added: at length 2, a time of -0.5 becomes 1.5.
                s.time = std::fmod(s.time, len);
                if (s.time < 0) s.time += len;
            } else {
                s.time = 0;
            }
            break;
        case WrapMode::Hold:
            // The clip stays enabled at its end, so it goes on shaping the pose.
            s.time = std::clamp(s.time, 0.0f, len);
            break;
        default:
            // Handles Once. Passing the end, or falling below 0 with a negative speed, stops the
            // clip; a clip of length 0 stops on its first advance.
            if (s.time >= len || s.time < 0) {
                s.enabled = false;
                s.time = 0;
                clearFade(s.name);
            }
            break;
        }
    }
    // Runs after the times, so a fade whose clip has just ended or was stopped is dropped here.
    // Steps use dt without the clip's speed, so slow clips fade as fast as others.
    for (size_t i = 0; i < fades_.size();) {
        Fade& f = fades_[i];
        AnimationState* s = state(f.name);
        if (!s || !s->enabled) {
            fades_.erase(fades_.begin() + long(i));
            continue;
        }
        const float step = f.rate * dt;
        // min and max stop exactly on the target, which the comparison below depends on: from 0.95
        // towards 1 with a step of 0.1, the weight becomes 1, not 1.05.
        s->weight = s->weight < f.target ? std::min(f.target, s->weight + step)
                                         : std::max(f.target, s->weight - step);
        if (s->weight != f.target) {
            ++i;
            continue;
        }
        if (f.stopAtZero && f.target <= 0) {
            s->enabled = false;
            s->time = 0;
        }
        fades_.erase(fades_.begin() + long(i));
    }
    // Comes after times and fades, so an entry waiting for a clip that ended in this frame starts
    // now, and pose already shows it at time 0 with no frame of rest pose between.
    startQueued();
    pose();
}

// Splits a total of 1 among the playing clips that the predicate accepts, highest layer first.
// Each layer takes the sum of its weights, capped at what is left, and divides it by weight. With
// weight 0.25 on layer 1 and two clips of weight 1 on layer 0, the upper clip gets 0.25 and the
// lower two 0.375 each. The shares may add up to less than 1; pose fills the rest.
template <class Pred>
std::vector<std::pair<const AnimationState*, float>> AnimationPlayer::shares(Pred animates) const {
    std::vector<const AnimationState*> on;
    // Dropping zero weights keeps the sum of each layer above zero for the division below.
    for (const AnimationState& s : states_)
        if (s.enabled && s.weight > 0 && animates(s)) on.push_back(&s);
    std::stable_sort(on.begin(), on.end(), [](auto* a, auto* b) { return a->layer > b->layer; });
    std::vector<std::pair<const AnimationState*, float>> out;
    float left = 1;
    // Ends once nothing is left, so clips on layers that are fully covered do not appear in the
    // result.
    for (size_t i = 0; i < on.size() && left > 0;) {
        size_t j = i;
        float sum = 0;
        while (j < on.size() && on[j]->layer == on[i]->layer) sum += on[j++]->weight;
        const float take = std::min(sum, left);
        for (size_t k = i; k < j; ++k) out.emplace_back(on[k], on[k]->weight / sum * take);
        left -= take;
        i = j;
    }
    return out;
}

std::vector<PlayingClip> AnimationPlayer::playing() const {
    // Shares here are taken over all playing clips, whichever properties they animate, so they can
    // differ from those pose uses for a single child.
    auto share = shares([](const AnimationState&) { return true; });
    std::vector<PlayingClip> out;
    for (const AnimationState& s : states_) {
        if (!s.enabled) continue;
        float sh = 0;
        for (auto& [st, w] : share)
            if (st == &s) sh = w;
        out.push_back({s.name, s.layer, s.time, s.speed, s.weight, sh, wrapModeName(effectiveWrap(s))});
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const PlayingClip& a, const PlayingClip& b) { return a.layer > b.layer; });
    return out;
}

// Writes every bound property on each call. With no clip on it, the shares are empty and the
// property returns to its rest value, so changes made to it elsewhere are overwritten.
void AnimationPlayer::pose() {
    auto sampleTime = [this](const AnimationState& s) {
        const float len = s.length();
        return effectiveWrap(s) == WrapMode::Loop ? s.time : std::clamp(s.time, 0.0f, len);
    };
    for (Binding& b : bindings_) {
        Object* target = b.target.get();
        if (!target) continue;
        const std::string& path = b.path;
        Transform& tr = target->transform();
        if (b.hasPosition || b.hasScale) {
            for (bool scale : {false, true}) {
                if (scale ? !b.hasScale : !b.hasPosition) continue;
                auto keys = [&](const AnimationState& s) -> const VectorKeys* {
                    const ClipTrack* t = trackFor(*s.clip, path);
                    if (!t) return nullptr;
                    const VectorKeys& k = scale ? t->scale : t->position;
                    return k.empty() ? nullptr : &k;
                };
                const Vec3 rest = scale ? b.restScale : b.restPosition;
                Vec3 sum{0, 0, 0};
                float total = 0;
                // Shares are worked out per child and property, so a clip with no keys for this
                // one takes nothing away from the clips that have them.
                for (auto& [s, w] : shares([&](const AnimationState& s) { return keys(s) != nullptr; })) {
                    sum += keys(*s)->sample(sampleTime(*s)) * w;
                    total += w;
                }
                // What the clips leave over goes to the rest value: with rest 1 and one clip at 3
                // with share 0.25, the result is 0.75 + 0.75 = 1.5.
                const Vec3 v = sum + rest * (1 - total);
                if (scale)
                    tr.setLocalScale(v);
                else
                    tr.setLocalPosition(v);
            }
        }
        if (b.hasRotation) {
            auto keys = [&](const AnimationState& s) -> const RotationKeys* {
                const ClipTrack* t = trackFor(*s.clip, path);
                return t && !t->rotation.empty() ? &t->rotation : nullptr;
            };
            Quat sum = b.restRotation;
            float total = 0;
            Quat acc(0, 0, 0, 0);
            for (auto& [s, w] : shares([&](const AnimationState& s) { return keys(s) != nullptr; })) {
                Quat q = keys(*s)->sample(sampleTime(*s));
                // q and -q are the same rotation, but in a sum they would cancel. Turning each one
                // to the side of the rest rotation makes the weighted sum a usable blend.
                if (glm::dot(q, b.restRotation) < 0) q = -q;
                acc += q * w;
                total += w;
            }
            acc += b.restRotation * (1 - total);
            // The sum is not of unit length and must be normalized. If it is almost zero it has no
            // usable direction, and the rest rotation set above stays.
            if (glm::length(acc) > 1e-6f) sum = glm::normalize(acc);
            tr.setLocalRotation(sum);
        }
    }
}

} // namespace engine
