#include "engine/core/Routine.h"

namespace engine {

RoutineClock*& RoutineClock::current() {
    static RoutineClock* c = nullptr;
    return c;
}

} // namespace engine
