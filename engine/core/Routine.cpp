#include "engine/core/Routine.h"

namespace engine {

RoutineClock*& RoutineClock::current() {
    thread_local RoutineClock* c = nullptr; // the clock of the scene this thread is running
    return c;
}

} // namespace engine
