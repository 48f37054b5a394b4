#pragma once
#include "engine/core/Component.h"

namespace engine {

template <class T> class FieldList;

// Image effects, on the camera's object. Enabled ones run on the camera's picture after the world
// is drawn and before the overlays, in the order they sit on the object.

// 0 leaves the picture as it is, 1 closes it to black (see VignetteFilter).
class Vignette : public Component {
  public:
    float intensity = 0;
    static void fields(FieldList<Vignette>& f);
};

// Luminance only, shifted by rampOffset: 0 plain grayscale, -1 black (see applyGrayscale).
class Grayscale : public Component {
  public:
    float rampOffset = 0;
    static void fields(FieldList<Grayscale>& f);
};

} // namespace engine
