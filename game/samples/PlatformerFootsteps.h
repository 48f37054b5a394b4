#pragma once
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "game/samples/RecordFields.h"

namespace game {

class PlatformerController;

// How one kind of ground answers a footstep: matched by the tag of what the character stands on.
struct PlatformerSurface {
    std::string tag;
    engine::ClipRef clip;
    float pitch = 1;
    float volume = 0.6f;
    engine::Color dust{0.8f, 0.75f, 0.65f, 1};

    template <class F> static void each(F&& f) {
        f("tag", &PlatformerSurface::tag);
        f("clip", &PlatformerSurface::clip);
        f("pitch", &PlatformerSurface::pitch);
        f("volume", &PlatformerSurface::volume);
        f("dust", &PlatformerSurface::dust);
    }
};

// Steps of the jump-and-run character: every `strideLength` of ground covered, and at each landing,
// the surface under it plays its clip (a little pitch spread, so steps do not drone) on the
// SoundSource of this object and leaves a puff of its dust colour at the feet. Ground with a tag
// no surface names stays silent.
class PlatformerFootsteps : public engine::Component {
  public:
    std::vector<PlatformerSurface> surfaces;
    float strideLength = 1.6f;
    float feetBelow = 1; // from the object's origin down to the soles
    int stepCount = 0;
    std::string lastSurface; // tag of the last step's surface

    static void fields(engine::FieldList<PlatformerFootsteps>& f);
    void onFrame() override;
    void DidLand();

  private:
    void step();
    float _travelled = 0;
    uint32_t _seed = 0x5eed;
};

// A dust puff that swells and fades away, then removes itself.
class FootstepPuff : public engine::Component {
  public:
    float lifetime = 0.3f;
    float _age = 0;
    static void fields(engine::FieldList<FootstepPuff>& f);
    void onFrame() override;
};

} // namespace game

namespace engine {
template <> struct FieldTraits<game::PlatformerSurface> : game::RecordFieldTraits<game::PlatformerSurface> {};
} // namespace engine
