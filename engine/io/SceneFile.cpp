/*
 * Builds object trees from JSON, keeps loaded templates for copying, and writes component state
 * back out as JSON. Text is parsed, then buildObject recurses through the tree, creating objects
 * and components while a shared LoadContext tracks the file, object path and field for error
 * messages. Work that needs the finished tree is queued in the context's fixups and run once the
 * recursion ends. A LoadError at either stage abandons the whole build. TemplateStore loads its
 * templates through the same path, into a scene of its own.
 */
#include "engine/io/SceneFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// Deeper trees are damaged content, not levels; the builder recurses once per level.
constexpr int kMaxDepth = 128;
// Far beyond any level, well inside float: what physics and drawing can take.
constexpr double kMaxCoordinate = 1e6;

// The full set of keys an object may have; a new one must be added here as well as read below, or
// buildObject rejects it as unknown.
const char* const kObjectKeys[] = {"name",     "tag",   "layer",      "active",   "position",
                                   "rotation", "scale", "components", "children", "template"};

bool isObjectKey(const std::string& k) {
    for (const char* known : kObjectKeys)
        if (k == known) return true;
    return false;
}

// Sets just the fields present in the JSON. For a template instance the absent ones therefore keep
// what the copy brought along, instead of falling back to defaults.
void applyObjectFields(Object& o, const Json& j, LoadContext& c) {
    // Records the field name before reading, so a failure inside the reader is reported against
    // the right key. The reader is chosen by the type of the variable passed in.
    auto field = [&](const char* name, auto& value) {
        c.field = name;
        FieldTraits<std::decay_t<decltype(value)>>::load(j[name], value, c);
    };
    if (j.contains("tag")) {
        std::string tag;
        field("tag", tag);
        o.setTag(tag);
    }
    if (j.contains("layer")) {
        int layer = 0;
        field("layer", layer);
        if (layer < 0 || layer > 31) c.fail("layer must be 0 to 31, got " + std::to_string(layer));
        o.setLayer(layer);
    }
    if (j.contains("position")) {
        Vec3 p{};
        field("position", p);
        checkRange(p, FieldRange{-kMaxCoordinate, kMaxCoordinate}, c);
        o.transform().setLocalPosition(p);
    }
    if (j.contains("rotation")) {
        float r = 0;
        field("rotation", r);
        o.transform().setLocalRotationZ(r);
    }
    if (j.contains("scale")) {
        Vec3 s{1, 1, 1};
        // A plain number is a uniform scale: 2 becomes (2, 2, 2).
        if (j["scale"].is_number())
        {
            c.field = "scale";
            s = Vec3(readFloat(j["scale"], c));
        }
        else
            field("scale", s);
        o.transform().setLocalScale(s);
    }
    if (j.contains("active")) {
        bool a = true;
        field("active", a);
        o.setActive(a);
    }
    c.field.clear();
}

// Adds one component and fills it from its JSON entry. Keys that are left out keep the values the
// component was constructed with. The error position starts as "components[0]" and becomes
// "Type.key" once the type is known.
void loadComponent(Object& o, const Json& j, LoadContext& c, size_t index) {
    c.field = "components[" + std::to_string(index) + "]";
    if (!j.is_object()) c.fail("expected a component object, got " + jsonKind(j));
    if (!j.contains("type") || !j["type"].is_string()) c.fail("component without a \"type\"");
    std::string typeName = j["type"].get<std::string>();
    const TypeInfo* type = Registry::global().find(typeName);
    if (!type) c.fail("unknown component type \"" + typeName + "\"");
    if (typeName == "Transform") c.fail("Transform is set with position, rotation and scale");
    Component& comp = o.addComponent(*type);
    for (auto& [key, value] : j.items()) {
        if (key == "type") continue;
        c.field = typeName + "." + key;
        // The enabled switch belongs to every component, so it is handled here and not looked up
        // among the type's registered fields.
        if (key == "enabled") {
            bool on = true;
            FieldTraits<bool>::load(value, on, c);
            comp.setEnabled(on);
            continue;
        }
        const FieldBase* f = type->field(key);
        if (!f) c.fail("unknown field \"" + key + "\" of " + typeName);
        try {
            f->load(comp, value, c);
        } catch (const Json::exception& e) {
            // A value type read the JSON in a way it does not hold; still the content's fault.
            c.fail(std::string("unreadable value: ") + e.what());
        }
    }
    c.field.clear();
}

// Content that loads but cannot work gets one log line and a working value; the load goes on.
void checkComponents(Object& o, size_t first, const std::string& file, const std::string& objectPath) {
    for (size_t i = first; i < o.components().size(); ++i) {
        Component& comp = *o.components()[i];
        // Looked up by the component's run-time type, since comp is a reference to the base class.
        const TypeInfo* type = Registry::global().find(std::type_index(typeid(comp)));
        if (!type) continue;
        for (const CheckFn& check : type->checks)
            if (auto fix = check(comp)) logError(file, ": ", objectPath, ": ", fix->field, ": ", fix->problem);
    }
}

// Creates one object and, through recursion, its children. The order is: name and path for
// messages, key checks, the object itself, its components, its children, and last its own fields.
// c.objectPath is shared by the whole recursion, so it has to be set again after the children have
// changed it.
Object& buildObject(Scene& scene, const Json& j, Object* parent, LoadContext& c,
                    const std::string& parentPath, int depth) {
    if (!j.is_object()) c.fail("expected an object, got " + jsonKind(j));
    // Checked before anything is created at this level. The path is set to the parent's because
    // this object has not been given one yet.
    if (depth > kMaxDepth) {
        c.objectPath = parentPath;
        c.field = "children";
        c.fail("objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
    const bool named = !name.empty();
    if (name.empty() && j.contains("template") && j["template"].is_string()) {
        // An unnamed instance is known by its template's own name until the copy says otherwise.
        std::string t = j["template"].get<std::string>();
        // "vehicles/buggy" gives "buggy". Without a slash find_last_of returns npos, and npos + 1
        // wraps to 0, so the whole name is kept.
        name = t.substr(t.find_last_of('/') + 1);
    }
    c.objectPath = parentPath.empty() ? name : parentPath + "/" + name;
    if (j.contains("name") && !j["name"].is_string()) {
        c.field = "name";
        c.fail("expected a string, got " + jsonKind(j["name"]));
    }
    for (auto& [key, value] : j.items())
        if (!isObjectKey(key)) {
            c.field = key;
            c.fail("unknown key \"" + key + "\"");
        }

    Object* o = nullptr;
    if (j.contains("template")) {
        c.field = "template";
        if (!j["template"].is_string()) c.fail("expected a template name");
        for (const char* k : {"components", "children"})
            if (j.contains(k)) {
                c.field = k;
                c.fail("a template instance takes no " + std::string(k));
            }
        // Loading the template may run a complete nested load before it returns; the instance is
        // then a copy placed under parent, and the template stays as it was.
        Handle h = loadTemplateRef(c, j["template"].get<std::string>());
        o = &scene.copy(*HandleTable::object(h), parent);
        if (named) o->setName(name);
        // An unnamed instance has taken its name from the copied root by now, which may differ
        // from the file name used so far.
        c.objectPath = parentPath.empty() ? o->name() : parentPath + "/" + o->name();
    } else {
        o = &scene.createObject(name, parent);
    }
    std::string path = c.objectPath;
    // The first object to get here is the top of the tree, because children are built further
    // down. The root is thus known before any component of the tree is read.
    if (!c.root) c.root = o;
    if (j.contains("components")) {
        c.field = "components";
        if (!j["components"].is_array()) c.fail("expected a list of components");
        // Components the object already has are left out of the check; it starts at the first one
        // added from this JSON.
        const size_t first = o->components().size();
        size_t i = 0;
        for (auto& comp : j["components"]) loadComponent(*o, comp, c, i++);
        // Queued behind this object's references, so a check sees what they point at.
        c.fixups.push_back([o, first, file = c.file, objectPath = c.objectPath] {
            checkComponents(*o, first, file, objectPath);
        });
    }
    if (j.contains("children")) {
        c.field = "children";
        if (!j["children"].is_array()) c.fail("expected a list of objects");
        for (auto& child : j["children"]) buildObject(scene, child, o, c, path, depth + 1);
        c.objectPath = path;
    }
    // Activity last, so an inactive object's children are still built the same way.
    applyObjectFields(*o, j, c);
    return *o;
}

// Counts the object and its ancestors, 0 for null, so a tree loaded under an existing parent
// starts at that parent's depth and cannot get round the nesting limit.
int depthOf(const Object* o) {
    int d = 0;
    for (; o; o = o->parent()) ++d;
    return d;
}

std::string readFile(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw LoadError(path + ": is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError(path + ": cannot read the file");
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) throw LoadError(path + ": cannot read the file");
    return s.str();
}

} // namespace

Json SceneFile::parse(const std::string& text, const std::string& fileName) {
    try {
        // The arguments are no callback, exceptions on, and comments ignored.
        return Json::parse(text, nullptr, true, true);
    } catch (const Json::exception& e) {
        // Parse errors, and numbers the parser cannot hold (1e400).
        std::string what = e.what();
        // The library's messages open with a tag such as "[json.exception.parse_error.101] "; the
        // text after it is what a content author needs.
        auto at = what.find("] ");
        throw LoadError(fileName +
                        ": invalid JSON: " + (at == std::string::npos ? what : what.substr(at + 2)));
    }
}

Object& SceneFile::load(Scene& scene, const std::string& path, Object* parent) {
    return loadText(scene, readFile(path), path, parent);
}

// Fixups wait until the whole tree stands, so a reference can point at an object that comes later
// in the file. They run inside the try, so a LoadError from one of them drops the tree just like a
// malformed key.
Object& SceneFile::loadText(Scene& scene, const std::string& text, const std::string& fileName,
                            Object* parent) {
    Json j = parse(text, fileName);
    Scene::Build build(scene);
    LoadContext c;
    c.file = fileName;
    c.host = &scene.sceneHost();
    try {
        Object& root = buildObject(scene, j, parent, c, "", depthOf(parent));
        c.root = &root;
        // Fixups may be added while running (none today), so index.
        for (size_t i = 0; i < c.fixups.size(); ++i) c.fixups[i]();
        return root;
    } catch (const LoadError&) {
        build.abandon();
        throw;
    }
}

TemplateStore::TemplateStore(Runtime& runtime)
    : runtime_(runtime), scene_(std::make_unique<Scene>(runtime, "templates", true)) {}

// Defined here, where Scene is a complete type; the header only declares it, and unique_ptr needs
// the full type to delete it.
TemplateStore::~TemplateStore() = default;

Object& TemplateStore::get(const std::string& name) {
    // An entry whose object is gone counts as not loaded, and the file is read again.
    if (auto it = loaded_.find(name); it != loaded_.end() && it->second) return *it->second;
    if (name.find("..") != std::string::npos)
        throw LoadError("template \"" + name + "\": names stay inside content/templates");
    // A name is in loading_ while its file is being built. If a contains b and b contains a, the
    // second request for a arrives here and stops the recursion.
    if (loading_.count(name)) throw LoadError("template \"" + name + "\" contains itself");
    loading_.insert(name);
    try {
        Object& root = SceneFile::load(*scene_, runtime_.contentPath("templates/" + name + ".json"));
        loading_.erase(name);
        loaded_[name] = &root;
        return root;
    } catch (...) {
        // Without this, a template that failed once would be reported as containing itself on the
        // next request.
        loading_.erase(name);
        throw;
    }
}

// Adding a name again replaces the entry, so later calls to get return the newest root.
Object& TemplateStore::add(const std::string& name, const std::string& jsonText) {
    Object& root = SceneFile::loadText(*scene_, jsonText, name);
    loaded_[name] = &root;
    added_.insert(name);
    return root;
}

std::string TemplateStore::fileOf(const Object& root) const {
    // Searches by address, so a copy of a template is not taken for its root.
    for (const auto& [name, ref] : loaded_)
        if (ref.get() == &root) return added_.count(name) ? name : "templates/" + name + ".json";
    return {};
}

Json dumpComponents(const Scene& scene, const std::set<std::string>& types) {
    Json out = Json::array();
    for (auto& o : scene.objects()) {
        if (o->removalPending()) continue;
        for (auto& c : o->components()) {
            const TypeInfo& t = c->type();
            if (!types.empty() && !types.count(t.name)) continue;
            // Starts as an empty object so that a component without fields is written as {} and
            // not as null.
            Json fields = Json::object();
            for (auto& f : t.fields) fields[f->name] = f->save(*c);
            out.push_back({{"path", o->path()},
                           {"type", t.name},
                           {"enabled", c->enabled()},
                           {"active", o->activeInHierarchy()},
                           {"fields", fields}});
        }
    }
    return out;
}

} // namespace engine
