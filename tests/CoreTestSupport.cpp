/*
 * Holds the one event log that the probes write to and registers the probe types by name.
 */
#include "CoreTestSupport.h"

namespace coretest {

std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}

void registerProbes() {
    engine::Registry::global().add<Probe>("Probe");
    engine::Registry::global().add<EarlyProbe>("EarlyProbe");
    engine::Registry::global().add<Gauge>("Gauge");
}

} // namespace coretest
