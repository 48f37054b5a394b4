#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Registry.h"

namespace engine {

class Scene;
class Runtime;

// Reads an object tree from a JSON file (comments allowed) into a scene. Nothing half-loads: on a
// LoadError the new objects are dropped without hooks.
class SceneFile {
  public:
    static Object& load(Scene& scene, const std::string& path, Object* parent = nullptr);
    // `fileName` is the name used in error messages.
    static Object& loadText(Scene& scene, const std::string& text, const std::string& fileName,
                            Object* parent = nullptr);
    static Json parse(const std::string& text, const std::string& fileName);
};

// Templates by name ("vehicles/buggy" = content/templates/vehicles/buggy.json), loaded once into a
// dormant scene and kept for the whole run; copies are made with Scene::copy.
class TemplateStore {
  public:
    explicit TemplateStore(Runtime& runtime);
    ~TemplateStore();
    // Throws LoadError (naming the template's file) when it cannot be loaded.
    Object& get(const std::string& name);
    // Registers an in-memory template (tests and generated content).
    Object& add(const std::string& name, const std::string& jsonText);
    // The file a template root came from ("templates/levels/level1.json", or the name given to add),
    // for messages about its content; empty for an object that is no template root.
    std::string fileOf(const Object& root) const;
    Scene& scene() { return *scene_; }

  private:
    Runtime& runtime_;
    std::unique_ptr<Scene> scene_;
    std::map<std::string, Ref<Object>> loaded_;
    std::set<std::string> loading_;
    std::set<std::string> added_;
};

// The state dump: one entry per component of the named types (all when empty): path, type, fields.
Json dumpComponents(const Scene& scene, const std::set<std::string>& types);

} // namespace engine
