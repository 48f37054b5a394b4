#pragma once
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/ui/UiPainter.h"

namespace engine {

// The run's UI painter, set by whoever owns the window; without it the UI lays out and takes input
// but draws nothing (headless runs).
class UiPainterService : public Service {
  public:
    std::unique_ptr<UiPainter> painter;
};

} // namespace engine
