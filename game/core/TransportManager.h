#pragma once
#include <vector>

#include "engine/io/TemplateRef.h"
#include "engine/runtime/Engine.h"

namespace game {

// Copies the chosen vehicle template (vehicle with its rider, stored "curPlayer") into the scene. Only
// that vehicle's template is read; the others load when chosen.
class TransportManager : public engine::Component {
  public:
    std::vector<engine::TemplateRef> transport;
    // The vehicle copy on show; a scene may place one here itself, then nothing is copied at creation.
    engine::Ref<engine::Object> curCar;
    int curPlayer = 0;

    static void fields(engine::FieldList<TransportManager>& f);

    void onCreate() override;
    // Change vehicle: a fresh copy of transport[count], which becomes the choice, in pose 0.
    void AddCar(int count);
    // Rebuild: a fresh copy of transport[count], keeping the stored pose and curPlayer. The old copy
    // is removed at the end of the frame, so both exist until then.
    void AddCarPose(int count);
    // Why the last vehicle asked for did not load; empty when it did.
    const std::string& vehicleError() const { return vehicleError_; }

  private:
    // Removes the copy on show, makes a fresh one of transport[index] and stores "curPlayer".
    bool replaceCar(size_t index);
    // AddCar without the log line: at creation the match check reports a vehicle that does not load.
    void chooseCar(int count);
    std::string vehicleError_;
};

} // namespace game
