/*
 * Swaps the vehicle on show for a copy of a chosen template. onCreate and AddCar go through
 * chooseCar, which resets the pose and moves curPlayer; AddCarPose calls replaceCar directly and
 * leaves both alone. A load failure leaves its reason in vehicleError_, which AddCar and
 * AddCarPose log, while onCreate only keeps it for vehicleError().
 */
#include "game/core/TransportManager.h"

#include "game/core/StoredIndex.h"

namespace game {

void TransportManager::fields(engine::FieldList<TransportManager>& f) {
    f.add("transport", &TransportManager::transport)
        .ref("curCar", &TransportManager::curCar)
        .add("curPlayer", &TransportManager::curPlayer);
    f.method("AddCar", &TransportManager::AddCar).method("AddCarPose", &TransportManager::AddCarPose);
    f.order(-100);
}

void TransportManager::onCreate() {
    engine::Prefs& prefs = runtime().prefs();
    if (prefs.hasKey("curPlayer")) curPlayer = prefs.getInt("curPlayer");
    if (!curCar) chooseCar(curPlayer);
}

void TransportManager::AddCar(int count) {
    chooseCar(count);
    if (!vehicleError_.empty()) engine::logError(vehicleError_);
}

void TransportManager::chooseCar(int count) {
    // Cleared before the index check, so AddCar does not log an old reason again when the list is
    // empty.
    vehicleError_.clear();
    auto index = checkedIndex(count, transport.size(), "curPlayer", "transport", *this);
    if (!index) return;
    // Stored before the copy is made, because a PlayerPose in the new vehicle reads "curPose" when
    // it is enabled.
    runtime().prefs().setInt("curPose", 0);
    if (!replaceCar(*index)) return;
    curPlayer = int(*index);
}

void TransportManager::AddCarPose(int count) {
    auto index = checkedIndex(count, transport.size(), "curPlayer", "transport", *this);
    if (!index) return;
    vehicleError_.clear();
    // For an unset slot replaceCar logs by itself and leaves the error empty; the second test
    // avoids a blank log line.
    if (!replaceCar(*index) && !vehicleError_.empty()) engine::logError(vehicleError_);
}

bool TransportManager::replaceCar(size_t index) {
    // As for levels: reached from scene hooks, so a vehicle that does not load is kept for the match check.
    engine::Object* vehicle = transport[index].tryGet(vehicleError_);
    if (!vehicleError_.empty()) return false;
    if (!vehicle) {
        engine::logError(object().path(), " TransportManager: transport[", index, "] is not set");
        return false;
    }
    // The old copy goes only after the new template has loaded, so a failure leaves the present
    // vehicle in place.
    if (curCar) scene().remove(*curCar);
    curCar = &scene().copy(*vehicle, engine::Vec3(0, 0, 0), 0);
    runtime().prefs().setInt("curPlayer", int(index));
    return true;
}

} // namespace game
