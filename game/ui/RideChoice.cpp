#include "game/ui/RideChoice.h"

#include <cctype>
#include <string>

#include "engine/ui/Image.h"
#include "game/core/PlayerPose.h"
#include "game/core/TransportManager.h"
#include "game/localization/WordOr.h"

namespace game {

namespace {

// The pose's name in the player's language ("pose-" and the name in lower case); the object's own
// name where the language file has no word for it.
std::string poseTitle(const std::string& name) {
    std::string key = "pose-";
    for (char c : name) key += char(std::tolower(static_cast<unsigned char>(c)));
    return wordOr(key, name);
}

} // namespace

void RideChoice::fields(engine::FieldList<RideChoice>& f) {
    f.add("_vehicles", &RideChoice::_vehicles).add("_poseLabel", &RideChoice::_poseLabel).add("dimmed", &RideChoice::dimmed);
}

void RideChoice::onFrame() {
    const TransportManager* loader = scene().find<TransportManager>();
    if (!loader) return;
    for (size_t i = 0; i < _vehicles.size(); ++i)
        if (engine::Image* image = _vehicles[i].get()) image->color.a = int(i) == loader->curPlayer ? 1.0f : dimmed;
    const PlayerPose* poses = loader->curCar ? loader->curCar->get<PlayerPose>() : nullptr;
    if (!poses || poses->_pose.empty()) return;
    const int i = poses->curPose;
    const engine::Object* pose = i >= 0 && size_t(i) < poses->_pose.size() ? poses->_pose[size_t(i)].get() : nullptr;
    if (!pose) return;
    setWidgetText(_poseLabel, poseTitle(pose->name()) + "  " + std::to_string(i + 1) + "/" + std::to_string(poses->_pose.size()));
}

} // namespace game
