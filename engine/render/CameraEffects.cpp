/*
 * Registers the one tunable number of each image effect component under its field name.
 */
#include "engine/render/CameraEffects.h"

#include "engine/core/Registry.h"

namespace engine {

void Vignette::fields(FieldList<Vignette>& f) { f.add("intensity", &Vignette::intensity); }

void Grayscale::fields(FieldList<Grayscale>& f) { f.add("rampOffset", &Grayscale::rampOffset); }

} // namespace engine
