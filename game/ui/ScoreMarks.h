#pragma once
#include <vector>

#include "engine/runtime/Engine.h"

namespace engine {
class Camera;
class Text;
class UiRect;
} // namespace engine

namespace game {

class IGameManager;

// Short "+N" marks over the world where a run scores: a segment's impact or fracture points, a
// severed part (its four points) and, when the vehicle lands, the flight's points. One per match
// screen, on an object that fills its canvas; the marks rise and fade in real time, so that they
// stay readable in slow motion.
class ScoreMarks : public engine::Component {
  public:
    enum class Kind { Impact, Fracture, Severed, Flight };

    float fontSize = 76;        // canvas units
    float riseSpeed = 110;      // canvas units per second
    float lifetime = 1.2f;      // seconds of real time
    int poolSize = 24;          // marks on screen at once; the oldest makes room
    engine::Color impactColor{1, 1, 1, 1};
    engine::Color fractureColor{1, 0.78f, 0.24f, 1};
    engine::Color severedColor{1, 0.33f, 0.28f, 1};
    engine::Color flightColor{0.6f, 0.88f, 1, 1};

    static void fields(engine::FieldList<ScoreMarks>& f);

    void onCreate() override;
    void onFrame() override;

    // Nothing for zero or fewer points.
    void mark(engine::Vec2 world, int points, Kind kind);
    // The scene's marks, if it shows any.
    static void show(engine::Scene& scene, engine::Vec2 world, int points, Kind kind);

  private:
    struct Mark {
        engine::Ref<engine::Object> object;
        engine::Vec2 world{0, 0};
        float age = 0;
        Kind kind = Kind::Impact;
        int points = 0;
        engine::Color color;
    };
    // Where the camera shows the mark's spot; `camera` is the scene's main camera (looked up once a
    // frame: the lookup walks every object).
    void place(Mark& m, const engine::Camera* camera);
    void setText(Mark& m);
    void watchFlight();

    std::vector<Mark> _marks;
    size_t _next = 0;
    engine::Ref<IGameManager> _iManager;
    int _flightShown = 0;     // flight points already marked
    int _lastFlight = 0;
    float _flightStill = 0;   // seconds the flight points have not grown
};

} // namespace game
