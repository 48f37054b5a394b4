#include "game/core/PreLoader.h"

namespace game {

void PreLoader::fields(engine::FieldList<PreLoader>& f) { f.add("zapusk", &PreLoader::zapusk); }

void PreLoader::onStart() {
    engine::Prefs& prefs = runtime().prefs();
    if (prefs.hasKey("zapusk")) {
        int launches = prefs.getInt("zapusk");
        zapusk = launches + 1;
        // Blood starts off on the first launch and on at the second; later choices stick.
        if (launches == 0) prefs.setInt("Blood", 1);
        prefs.setInt("zapusk", launches + 1);
    } else {
        prefs.setInt("zapusk", 0);
        prefs.setInt("Blood", 0);
    }
    runtime().loadScene(1);
}

} // namespace game
