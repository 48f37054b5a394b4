#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneHost.h"
#include "engine/core/Time.h"

namespace engine {

class Scene;
class Input;
class InputScript;
class Prefs;
class HostBridge;
class TemplateStore;

struct RuntimeConfig {
    // Folder holding scenes/, templates/, lang/ and physics.json. Empty: $RAGRIDE_CONTENT_DIR or the
    // source tree's content/ folder.
    std::string contentDir;
    // ":memory:" keeps settings for this run only.
    std::string prefsPath = ":memory:";
    bool headless = true;
    // Scene files by index, relative to contentDir.
    std::vector<std::string> scenes = {"scenes/startup.json", "scenes/menu.json", "scenes/match.json",
                                        "scenes/platformer.json", "scenes/car3d.json"};
    // The device language ("RU", "ru_RU.UTF-8"); empty reads the desktop's locale each time it is asked.
    std::string deviceLanguage;
    // False: no sound device at all (runs side by side on threads, which one OpenAL device cannot serve).
    bool sound = true;
    // Without sound: the reason said once when the run's audio is first asked for ("headless run");
    // empty says nothing.
    std::string silentReason;
};

// A program-wide service (audio device, window, fonts) that outlives scenes.
class Service {
  public:
    virtual ~Service() = default;
    // Once a frame on the main thread, after host messages and before the scene's frame.
    virtual void frame() {}
};

// Registers the component types of every engine module; idempotent.
void registerEngineTypes();

// Owns everything that outlives a scene: time, input, settings, host bridge, templates, the scene itself.
class Runtime final : public SceneHost {
  public:
    explicit Runtime(RuntimeConfig config = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;

    const RuntimeConfig& config() const { return config_; }
    Runtime& runtime() override { return *this; }
    Time& time() override { return time_; }
    Input& input() override { return *input_; }
    Prefs& prefs() override { return *prefs_; }
    HostBridge& host() { return *host_; }
    void setHost(std::unique_ptr<HostBridge> host);
    void setPrefs(std::unique_ptr<Prefs> prefs);
    TemplateStore& templates() { return *templates_; }
    Object& templateRoot(const std::string& name) override;
    Scene& scene() { return *scene_; }
    void setInputScript(std::unique_ptr<InputScript> script);
    InputScript* inputScript() const { return script_.get(); }

    // Absolute path of a content file.
    std::string contentPath(const std::string& relative) const;
    // The device language: the configured one, else the desktop's locale.
    std::string deviceLanguage() const;
    // Index of a scene in the list, or the path of any scene file.
    std::string sceneFile(int index) const;

    // Deferred to the end of the current frame; replaces the whole scene.
    void loadScene(int index);
    void loadScene(const std::string& file);
    // Immediate; on a content error (or a failed scene check) logs it and keeps an empty scene,
    // returning false; sceneError() then holds the message.
    bool loadSceneNow(const std::string& file);
    bool loadSceneNow(int index);
    int sceneIndex() const { return sceneIndex_; }
    // The last scene load that failed, empty after a good one. A deferred switch that fails goes to the
    // menu scene instead (headless: the run ends, and the program exits with an error).
    const std::string& sceneError() const { return sceneError_; }
    static constexpr int kMenuScene = 1;

    // One frame of `realDeltaTime` seconds of real time.
    void frame(float realDeltaTime);
    uint64_t frameIndex() const { return frameIndex_; }

    void quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Called in each frame's draw slot; the window sets it.
    std::function<void(Scene&)> drawHook;
    void drawScene(Scene& scene) override {
        if (drawHook) drawHook(scene);
    }
    // Called after each scene load (tests and the program observe scenes this way).
    std::vector<std::function<void(Scene&)>> sceneLoaded;
    // Run on each loaded scene before sceneLoaded: a non-empty result (naming what is missing) fails
    // the load as a content error would. The game adds the parts its scenes cannot run without.
    std::vector<std::function<std::string(Scene&)>> sceneChecks;

    template <class S> S* service() const {
        auto it = services_.find(typeid(S));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
    }
    template <class S> S& setService(std::unique_ptr<S> s) {
        S& ref = *s;
        services_[typeid(S)] = std::move(s);
        return ref;
    }

  private:
    void switchScene();
    RuntimeConfig config_;
    Time time_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<HostBridge> host_;
    std::unique_ptr<TemplateStore> templates_;
    std::unique_ptr<InputScript> script_;
    std::unordered_map<std::type_index, std::unique_ptr<Service>> services_;
    std::unique_ptr<Scene> scene_;
    std::string pendingScene_;
    int pendingIndex_ = -1;
    int sceneIndex_ = -1;
    uint64_t frameIndex_ = 0;
    bool quit_ = false;
    std::string sceneError_;
};

} // namespace engine
