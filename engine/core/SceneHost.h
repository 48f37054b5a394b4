#pragma once
#include <string>

namespace engine {

class Runtime;
class Input;
class Prefs;
class Object;
class Scene;
struct Time;

// What a scene needs from the program that runs it. The runtime implements it, so that the core
// can run scenes without depending on the modules the runtime wires together.
class SceneHost {
  public:
    // The whole program, for the components that reach beyond the scene.
    virtual Runtime& runtime() = 0;
    virtual Time& time() = 0;
    virtual Input& input() = 0;
    virtual Prefs& prefs() = 0;
    // The root of a loaded template; throws LoadError when it cannot be loaded.
    virtual Object& templateRoot(const std::string& name) = 0;
    // The draw slot of a frame.
    virtual void drawScene(Scene& scene) = 0;

  protected:
    ~SceneHost() = default;
};

} // namespace engine
