#include "engine/audio/SoundSource.h"
#include "engine/core/Registry.h"

namespace engine {

// Registers this module's component types with Registry::global().
void registerAudioTypes() { Registry::global().add<SoundSource>("SoundSource"); }

} // namespace engine
