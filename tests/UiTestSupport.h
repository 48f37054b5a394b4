#pragma once
// Shared pieces of the UI tests: a runtime with a UI scene loaded from text, pointer helpers, and a
// target component that records the messages it gets.
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/ui/UiPainter.h"

namespace uitest {

// Records "Method(arg)" for each handled message.
class Recorder : public engine::Component {
  public:
    static std::vector<std::string>& calls();
    static void fields(engine::FieldList<Recorder>& f) {
        f.method("NewGame", &Recorder::NewGame).method("SetVolume", &Recorder::SetVolume);
        f.method("Ping", &Recorder::Ping);
    }
    void NewGame(int level) { calls().push_back("NewGame(" + std::to_string(level) + ")"); }
    void SetVolume(float v) { calls().push_back("SetVolume(" + std::to_string(v) + ")"); }
    void Ping() { calls().push_back("Ping()"); }
};

class UiScene {
  public:
    // Loads `json` as the scene's only tree.
    explicit UiScene(const std::string& json);
    engine::Runtime rt;
    engine::Object& root() { return *root_; }
    engine::Object& at(const std::string& path);
    template <class T> T& get(const std::string& path) { return *at(path).get<T>(); }

    void frame(int count = 1);
    // Screen pixels of the centre of an object's rect.
    engine::Vec2 centreOf(const std::string& path);
    void down(engine::Vec2 screen, int id = 0);
    void move(engine::Vec2 screen, int id = 0);
    void up(int id = 0);
    // A press and release on the object, a frame each.
    void tap(const std::string& path);

  private:
    engine::Ref<engine::Object> root_;
};

// Keeps what was drawn, for tests that check order and geometry without pixels.
class RecordingPainter : public engine::UiPainter {
  public:
    struct Shape {
        std::vector<engine::Vec2> outline;
        engine::Color color;
    };
    struct Line {
        std::string text;
        int pixelSize;
        engine::Vec2 topLeft;
    };
    std::vector<Shape> shapes;
    std::vector<Line> lines;
    // Every character is half the pixel size wide.
    void fillPolygon(const std::vector<engine::Vec2>& outline, engine::Color color) override {
        shapes.push_back({outline, color});
    }
    float textWidth(std::string_view text, int pixelSize) override;
    float lineHeight(int pixelSize) override { return float(pixelSize); }
    void drawText(std::string_view text, int pixelSize, engine::Color, engine::Vec2 topLeft) override {
        lines.push_back({std::string(text), pixelSize, topLeft});
    }
};

float area(const std::vector<engine::Vec2>& polygon);

} // namespace uitest
