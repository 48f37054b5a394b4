/*
 * Switches between the rider's pose objects and keeps the choice in the prefs under "curPose".
 * Enabling the component reads that value, and NextPose and BackPose step through the list; all
 * three end in ShowPose, which checks the index, switches the objects and stores the result.
 */
#include "game/core/PlayerPose.h"

#include "game/core/StoredIndex.h"

namespace game {

void PlayerPose::fields(engine::FieldList<PlayerPose>& f) {
    f.add("_pose", &PlayerPose::_pose).add("curPose", &PlayerPose::curPose);
    f.method("ShowPose", &PlayerPose::ShowPose)
        .method("NextPose", &PlayerPose::NextPose)
        .method("BackPose", &PlayerPose::BackPose);
}

void PlayerPose::onEnable() {
    engine::Prefs& prefs = runtime().prefs();
    if (prefs.hasKey("curPose")) curPose = prefs.getInt("curPose");
    ShowPose(curPose);
}

void PlayerPose::ShowPose(int count) {
    // A stored pose of a vehicle with more poses is the usual way to get here out of range.
    auto index = checkedIndex(count, _pose.size(), "curPose", "_pose", *this);
    // None means an empty list; the stored pose then stays as it was.
    if (!index) return;
    curPose = int(*index);
    for (auto& pose : _pose)
        if (pose) pose->setActive(false);
    if (engine::Object* shown = _pose[*index].get()) shown->setActive(true);
    runtime().prefs().setInt("curPose", curPose);
}

void PlayerPose::NextPose() {
    if (_pose.empty()) return;
    // Wraps at the end: with 3 poses, 2 + 1 reaches the size, so 0 follows 2.
    curPose = curPose + 1 >= int(_pose.size()) ? 0 : curPose + 1;
    ShowPose(curPose);
}

void PlayerPose::BackPose() {
    if (_pose.empty()) return;
    // Wraps at the front: with 3 poses, 0 - 1 is negative, so 2 follows 0.
    curPose = curPose - 1 < 0 ? int(_pose.size()) - 1 : curPose - 1;
    ShowPose(curPose);
}

} // namespace game
