/*
 * Forwards the start advertisement request to the host under the name "ShowStart".
 */
#include "game/host/AD.h"

#include "game/host/HostCalls.h"

namespace game {

void AD::fields(engine::FieldList<AD>& f) { f.method("ShowStart", &AD::ShowStart); }

void AD::ShowStart() { callHostWithAd(runtime(), "ShowStart"); }

} // namespace game
