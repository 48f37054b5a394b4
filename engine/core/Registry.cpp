/*
 * Converts JSON content into component field values and back, and keeps the table of registered
 * component types. Readers report bad input through LoadContext::fail, which throws with the file,
 * object and field the context holds at that moment, so code that descends into a value must
 * update the field name first and restore it after. Object and component references are resolved
 * by queued fixups once the tree exists, while template references go to the host at once.
 * TypeInfo records are owned by one list, and two maps point into it by name and by C++ type.
 */
#include "engine/core/Registry.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/SceneHost.h"

namespace engine {

// Empty parts are skipped, so a file "a.json" with field "speed" and no object path gives "a.json:
// speed".
std::string LoadContext::where() const {
    std::string w = file;
    if (!objectPath.empty()) w += ": " + objectPath;
    if (!field.empty()) w += ": " + field;
    return w;
}

std::optional<ContentFix> requireAbove(const std::string& field, float& value, float floor, float fallback,
                                       const std::string& why) {
    // The floor itself is rejected: with floor 0, a value of 0 becomes the fallback. NaN compares
    // false and is replaced too.
    if (value > floor) return std::nullopt;
    std::ostringstream s;
    s << why << ", got " << value << "; using " << fallback;
    // Overwritten only after the message has recorded the rejected value.
    value = fallback;
    return ContentFix{field, s.str()};
}

void LoadContext::fail(const std::string& message) const { throw LoadError(where() + ": " + message); }

std::string jsonKind(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "an integer";
    case Json::value_t::number_float:
        return "a number";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "a list";
    case Json::value_t::object:
        return "an object";
    default:
        return "an unknown value";
    }
}

double readDouble(const Json& j, LoadContext& c) {
    if (!j.is_number()) c.fail("expected a number, got " + jsonKind(j));
    const double d = j.get<double>();
    if (!std::isfinite(d)) c.fail("expected a finite number, got " + j.dump());
    return d;
}

float readFloat(const Json& j, LoadContext& c) {
    const double d = readDouble(j, c);
    // Compared as double before narrowing, because converting an out-of-range double to float is
    // undefined. 1e39 is a finite double but exceeds FLT_MAX, about 3.4e38, so it stops here.
    if (std::fabs(d) > double(FLT_MAX)) c.fail("number " + j.dump() + " is beyond the float range");
    return float(d);
}

void failOutOfRange(double got, const FieldRange& r, LoadContext& c) {
    std::ostringstream s;
    s << "must be ";
    // An infinite bound means that side is open: min 0 with no max and a value of -2 reads "must
    // be at least 0, got -2".
    if (std::isinf(r.max))
        s << "at least " << r.min;
    else if (std::isinf(r.min))
        s << "at most " << r.max;
    else
        s << "between " << r.min << " and " << r.max;
    s << ", got " << got;
    c.fail(s.str());
}

void FieldTraits<Vec2>::load(const Json& j, Vec2& v, LoadContext& c) {
    // The size test comes before the indexing, since reading past the end of a const JSON array is
    // undefined.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        c.fail("expected [x, y], got " + jsonKind(j));
    v = {readFloat(j[0], c), readFloat(j[1], c)};
}

void FieldTraits<Vec3>::load(const Json& j, Vec3& v, LoadContext& c) {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3))
        c.fail("expected [x, y] or [x, y, z], got " + jsonKind(j));
    for (auto& e : j)
        if (!e.is_number()) c.fail("expected numbers in [x, y, z]");
    // A two-number list sets z to 0 rather than keeping the field's earlier value: [3, 4] gives
    // (3, 4, 0).
    v = {readFloat(j[0], c), readFloat(j[1], c), j.size() == 3 ? readFloat(j[2], c) : 0.0f};
}

void FieldTraits<Color>::load(const Json& j, Color& v, LoadContext& c) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (auto& e : j)
            if (!e.is_number()) c.fail("expected numbers in [r, g, b] or [r, g, b, a], got " + jsonKind(e));
        // List components are taken as they are, neither scaled nor clamped, so values above 1
        // survive loading. Only the string form divides by 255.
        v = {readFloat(j[0], c), readFloat(j[1], c), readFloat(j[2], c),
             j.size() == 4 ? readFloat(j[3], c) : 1.0f};
        return;
    }
    if (!j.is_string()) c.fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + jsonKind(j));
    std::string s = j.get<std::string>();
    // Reads the two digits at an offset: in "#ff8000", offset 3 gives 0x80, which is 128 / 255,
    // about 0.502. The length check below must run before any call, as it keeps the offset inside
    // the string.
    auto hex = [&](size_t at) -> float {
        unsigned value = 0;
        if (std::sscanf(s.c_str() + at, "%2x", &value) != 1) c.fail("bad colour \"" + s + "\"");
        return float(value) / 255.0f;
    };
    if (s.size() != 7 && s.size() != 9) c.fail("bad colour \"" + s + "\": expected #rrggbb or #rrggbbaa");
    if (s[0] != '#') c.fail("bad colour \"" + s + "\": expected a leading #");
    // sscanf alone would accept a blank, a sign or a single digit in a pair, so each character is
    // checked first. The cast matters because isxdigit is undefined for negative char values.
    for (size_t i = 1; i < s.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) c.fail("bad colour \"" + s + "\"");
    v = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
}

Json FieldTraits<Color>::save(const Color& v) {
    // Dumps hold 8 bits per channel, so a round trip can shift a value: 0.5 becomes 127.5, rounds
    // to 128 (80 in hex) and loads back as about 0.502. Anything above 1 is saved as ff.
    auto byte = [](float f) { return int(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", byte(v.r), byte(v.g), byte(v.b), byte(v.a));
    return std::string(buf);
}

void FieldTraits<Curve>::load(const Json& j, Curve& v, LoadContext& c) {
    if (!j.is_object() || !j.contains("keys") || !j["keys"].is_array())
        c.fail("expected a curve {\"keys\": [[t, v], ...]}, got " + jsonKind(j));
    std::vector<CurveKey> keys;
    bool allPairs = true;
    // Copied because c.field is rewritten for each key. If a key fails, the exception leaves with
    // a name such as "fade.keys[2]".
    const std::string field = c.field;
    for (size_t i = 0; i < j["keys"].size(); ++i) {
        const Json& k = j["keys"][i];
        c.field = field + ".keys[" + std::to_string(i) + "]";
        CurveKey key;
        FieldTraits<CurveKey>::load(k, key, c);
        // One four-number key switches the whole curve to the keys as loaded, so two-number keys
        // beside it get no tangents computed from their neighbours.
        if (k.size() == 4) allPairs = false;
        keys.push_back(key);
    }
    c.field = field;
    // Keys without tangents get ones that follow their neighbours.
    if (allPairs) {
        std::vector<std::pair<float, float>> pts;
        for (auto& k : keys) pts.emplace_back(k.time, k.value);
        v = Curve::fromPoints(pts);
    } else {
        v = Curve(keys);
    }
}

Json FieldTraits<Curve>::save(const Curve& v) {
    Json keys = Json::array();
    for (auto& k : v.keys()) keys.push_back(FieldTraits<CurveKey>::save(k));
    return {{"keys", keys}};
}

void FieldTraits<ClipRef>::load(const Json& j, ClipRef& v, LoadContext& c) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_object() || !j.contains("clip") || !j["clip"].is_string())
        c.fail("expected a clip {\"clip\": \"name\"}, got " + jsonKind(j));
    v.name = j["clip"].get<std::string>();
}

// An empty reference is written as null, which load turns back into a default ClipRef.
Json FieldTraits<ClipRef>::save(const ClipRef& v) { return v.empty() ? Json() : Json{{"clip", v.name}}; }

// Integers also count as numbers, so they are tested first: 3 becomes an int and 3.0 a float. An
// integer too large for int is an error and does not fall back to float.
void FieldTraits<Arg>::load(const Json& j, Arg& v, LoadContext& c) {
    if (j.is_null())
        v = std::monostate{};
    else if (j.is_boolean())
        v = j.get<bool>();
    else if (j.is_number_integer())
        v = readInteger<int>(j, c);
    else if (j.is_number())
        v = readFloat(j, c);
    else if (j.is_string())
        v = j.get<std::string>();
    else
        c.fail("expected an argument (number, bool or string), got " + jsonKind(j));
}

Json FieldTraits<Arg>::save(const Arg& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    // Only the empty argument gets here, and its null loads back as empty.
    return nullptr;
}

Handle resolveRefPath(LoadContext& c, const std::string& path, const std::string& componentName,
                      bool wantObject, const std::function<bool(Component*)>& accepts) {
    if (!c.root) c.fail("reference \"" + path + "\" has no file to resolve in");
    Object* target = c.root->findChild(path);
    if (!target) c.fail("unresolved reference \"" + path + "\": no such object in this file");
    if (wantObject) {
        if (!componentName.empty()) c.fail("reference \"" + path + "\": an object field takes no component");
        return target->handle();
    }
    const TypeInfo* type = nullptr;
    if (!componentName.empty()) {
        type = Registry::global().find(componentName);
        if (!type) c.fail("reference \"" + path + "\": unknown component type \"" + componentName + "\"");
    }
    // A named type must match exactly, so a component derived from it is passed over. Without a
    // name, the first component that fits the field's type wins, which makes component order
    // significant.
    for (auto& comp : target->components()) {
        if (type && &comp->type() != type) continue;
        if (accepts(comp.get())) return comp->handle();
    }
    // Nothing was accepted by now. This pass only picks the clearer message when the named
    // component is present but does not fit the field.
    if (type && target->get<Component>())
        for (auto& comp : target->components())
            if (&comp->type() == type)
                c.fail("reference \"" + path + "\": component " + componentName +
                       " is not of the field's type");
    c.fail("unresolved reference \"" + path + "\": no " +
           (componentName.empty() ? std::string("component of the field's type") : componentName) + " there");
}

Handle loadTemplateRef(LoadContext& c, const std::string& name) {
    if (!c.host) c.fail("template \"" + name + "\" cannot be loaded here");
    try {
        return c.host->templateRoot(name).handle();
    } catch (const LoadError& e) {
        // Puts the referring file, object and field in front of the template's own error, so
        // nested templates produce a chain of locations.
        throw LoadError(c.where() + ": template \"" + name + "\": " + e.what());
    }
}

// A handle that leads to neither an object nor a component is saved as null, which loads as an
// empty reference.
Json saveRef(Handle h) {
    if (Object* o = HandleTable::object(h)) return {{"ref", o->path()}};
    if (Component* comp = HandleTable::component(h))
        return {{"ref", comp->object().path()}, {"component", comp->typeName()}};
    return nullptr;
}

const FieldBase* TypeInfo::field(const std::string& n) const {
    for (auto& f : fields)
        if (f->name == n) return f.get();
    return nullptr;
}

const MethodFn* TypeInfo::method(const std::string& n) const {
    auto it = methods.find(n);
    return it == methods.end() ? nullptr : &it->second;
}

// Built on first use, so registration code may run during static initialisation in any order.
Registry& Registry::global() {
    static Registry r;
    return r;
}

TypeInfo& Registry::insert(std::unique_ptr<TypeInfo> info) {
    // The first registration of a name wins: the new record is destroyed and the caller gets the
    // existing one.
    if (auto it = byName_.find(info->name); it != byName_.end()) return *it->second; // registered already
    // Taken before the move empties info. The record stays at its heap address as types_ grows, so
    // the map pointers remain valid.
    TypeInfo* raw = info.get();
    byName_[raw->name] = raw;
    byType_[raw->type] = raw;
    types_.push_back(std::move(info));
    return *raw;
}

const TypeInfo* Registry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Listed in registration order. The registry keeps ownership of the records.
std::vector<const TypeInfo*> Registry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) out.push_back(t.get());
    return out;
}

// Ends the program, which lets Registry::of return a reference without a null case. The name comes
// from typeid, so its spelling depends on the compiler.
void Registry::missing(const char* name) {
    logError("component type ", name, " is not registered");
    std::abort();
}

} // namespace engine
