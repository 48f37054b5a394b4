#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/io/SceneFile.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/prefs/Prefs.h"

namespace engine {

namespace {
std::string defaultContentDir() {
    if (const char* env = std::getenv("RAGRIDE_CONTENT_DIR"); env && *env) return env;
    return RAGRIDE_DEFAULT_CONTENT;
}
} // namespace

Runtime::Runtime(RuntimeConfig config) : config_(std::move(config)) {
    if (config_.contentDir.empty()) config_.contentDir = defaultContentDir();
    registerEngineTypes();
    input_ = std::make_unique<Input>();
    prefs_ = Prefs::open(config_.prefsPath);
    host_ = std::make_unique<LoggingHost>();
    templates_ = std::make_unique<TemplateStore>(*this);
    scene_ = std::make_unique<Scene>(*this, "empty");
}

Runtime::~Runtime() {
    scene_.reset();
    templates_.reset();
    services_.clear();
}

void Runtime::setHost(std::unique_ptr<HostBridge> host) { host_ = std::move(host); }
void Runtime::setPrefs(std::unique_ptr<Prefs> prefs) { prefs_ = std::move(prefs); }
void Runtime::setInputScript(std::unique_ptr<InputScript> script) { script_ = std::move(script); }
Object& Runtime::templateRoot(const std::string& name) { return templates_->get(name); }

std::string Runtime::contentPath(const std::string& relative) const {
    if (!relative.empty() && relative[0] == '/') return relative;
    return config_.contentDir + "/" + relative;
}

std::string Runtime::deviceLanguage() const {
    return config_.deviceLanguage.empty() ? systemLocale() : config_.deviceLanguage;
}

std::string Runtime::sceneFile(int index) const {
    if (index < 0 || index >= int(config_.scenes.size())) return "";
    return contentPath(config_.scenes[size_t(index)]);
}

void Runtime::loadScene(int index) {
    std::string file = sceneFile(index);
    if (file.empty()) {
        logError("scene index ", index, " does not exist (", config_.scenes.size(), " scenes)");
        return;
    }
    pendingScene_ = file;
    pendingIndex_ = index;
}

void Runtime::loadScene(const std::string& file) {
    pendingScene_ = file;
    pendingIndex_ = -1;
    for (size_t i = 0; i < config_.scenes.size(); ++i)
        if (contentPath(config_.scenes[i]) == file) pendingIndex_ = int(i);
}

bool Runtime::loadSceneNow(int index) {
    loadScene(index);
    if (pendingScene_.empty()) return false;
    std::string file = pendingScene_;
    pendingScene_.clear();
    int idx = pendingIndex_;
    bool ok = loadSceneNow(file);
    sceneIndex_ = idx;
    return ok;
}

bool Runtime::loadSceneNow(const std::string& file) {
    pendingScene_.clear();
    // What the old and new scenes' own buttons write is theirs, not outside input.
    struct SceneSpan {
        Input& in;
        bool was;
        ~SceneSpan() { in.setSceneRunning(was); }
    } span{*input_, input_->sceneRunning()};
    input_->setSceneRunning(true);
    scene_.reset(); // the old scene's onDestroy hooks run before the new scene exists
    std::string name = file.substr(file.find_last_of('/') + 1);
    scene_ = std::make_unique<Scene>(*this, name);
    sceneIndex_ = -1;
    for (size_t i = 0; i < config_.scenes.size(); ++i)
        if (contentPath(config_.scenes[i]) == file) sceneIndex_ = int(i);
    sceneError_.clear();
    try {
        SceneFile::load(*scene_, file);
        for (auto& check : sceneChecks)
            if (std::string missing = check(*scene_); !missing.empty())
                // An answer that names the file already (a template the scene reads late) is kept whole.
                throw LoadError(missing.rfind(file + ": ", 0) == 0 ? missing : file + ": " + missing);
    } catch (const LoadError& e) {
        sceneError_ = e.what();
        logError("scene not loaded: ", e.what());
        scene_ = std::make_unique<Scene>(*this, name); // nothing of the broken scene runs
        return false;
    }
    // By index and by copy: a hook may add hooks (a service made on first use registers its own).
    for (size_t i = 0; i < sceneLoaded.size(); ++i) {
        const auto hook = sceneLoaded[i];
        hook(*scene_);
    }
    return true;
}

void Runtime::switchScene() {
    std::string file = pendingScene_;
    int index = pendingIndex_;
    pendingScene_.clear();
    if (loadSceneNow(file)) {
        if (index >= 0) sceneIndex_ = index;
        return;
    }
    // A player left in an empty scene could do nothing; the menu can always be reached from here.
    const std::string menu = sceneFile(kMenuScene);
    if (config_.headless || menu.empty() || file == menu) {
        quit_ = true;
        return;
    }
    const std::string error = sceneError_;
    logError("back to the menu after the failed scene load");
    if (loadSceneNow(menu)) {
        sceneIndex_ = kMenuScene;
        sceneError_ = error; // still the reason the player is here
    } else {
        quit_ = true;
    }
}

void Runtime::frame(float realDeltaTime) {
    time_.unscaledDeltaTime = realDeltaTime;
    time_.unscaledTime += realDeltaTime;
    time_.deltaTime = std::min(realDeltaTime, Time::kMaxFrameTime) * std::max(time_.timeScale, 0.0f);
    time_.time += time_.deltaTime;
    time_.frameCount =
        frameIndex_ + 1; // frames begun, so a routine started before the first frame sees it pass

    if (prefs_->hasPendingWrites()) prefs_->flush();
    for (HostMessage& m : host_->takeMessages()) scene_->sendMessageTo(m.object, m.method, m.arg);
    for (auto& [type, service] : services_) service->frame();
    if (script_) {
        script_->apply(frameIndex_, *input_);
        if (script_->quitRequested(frameIndex_)) quit_ = true;
    }
    input_->beginFrame(realDeltaTime);

    input_->setSceneRunning(true);
    scene_->frame();
    host_->update(realDeltaTime);
    scene_->endOfFrame();
    if (!pendingScene_.empty()) switchScene();
    input_->setSceneRunning(false);
    ++frameIndex_;
}

} // namespace engine
