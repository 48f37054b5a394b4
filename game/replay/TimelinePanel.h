#pragma once
#include <functional>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"

namespace game {

// The result panel's crash timeline: counts and points by kind, and a bar chart of the points over
// the run, filled in once at the finish. Clicking a bar asks `onBarClicked` for a replay from the
// frame where the bar begins.
class TimelinePanel : public engine::Component {
  public:
    engine::Ref<engine::Object> _chart;          // bars are made inside it
    std::vector<engine::Ref<engine::Text>> _rows; // one per score kind, in ScoreKind order
    engine::Ref<engine::Text> _code;              // the run's share code
    int buckets = 24;
    engine::Color barColor{1.0f, 0.54f, 0.12f, 1};

    static void fields(engine::FieldList<TimelinePanel>& f);
    void onStart() override;
    void onFrame() override;

    bool filled() const { return filled_; }
    long barFrame(int bar) const;
    // The share code of this run's set-up, and "Copy code": onto the clipboard and into `_code`.
    std::string runCode();
    void copyCode();
    // By default asks the in-game replay (when the program runs one) for the run from `frame`.
    std::function<void(long frame)> onBarClicked;

  private:
    void fill();
    bool filled_ = false;
    long frames_ = 0;
};

} // namespace game
