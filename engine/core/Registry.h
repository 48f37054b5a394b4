#pragma once
#include <cfloat>
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"

namespace engine {

using Json = nlohmann::json;
class SceneHost;

// A content error: the message names the file, the object path and the field.
class LoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// State of one file being read into objects. References are resolved after the whole tree exists.
struct LoadContext {
    std::string file;
    std::string objectPath;
    std::string field;
    SceneHost* host = nullptr;
    Object* root = nullptr;
    std::vector<std::function<void()>> fixups;

    [[noreturn]] void fail(const std::string& message) const;
    std::string where() const;
};

// Maps handles of an original tree to their copies.
struct CopyContext {
    std::unordered_map<Handle, Handle, HandleHash> map;
    Handle remap(Handle h) const {
        auto it = map.find(h);
        return it == map.end() ? h : it->second;
    }
};

// How a field type is read from content, written to a dump and remapped by a copy.
// Specialise for new value types next to their declaration.
template <class T, class Enable = void> struct FieldTraits;

std::string jsonKind(const Json& j);

// Every number read from content goes through these two: a wrong kind, an integer outside T's range
// or a number beyond float's range is a LoadError, never a wrap or an infinity.
template <class T> T readInteger(const Json& j, LoadContext& c) {
    static_assert(std::is_integral_v<T>);
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        if (u <= uint64_t(std::numeric_limits<T>::max())) return T(u);
    } else if (j.is_number_integer()) {
        const int64_t i = j.get<int64_t>();
        if (i >= int64_t(std::numeric_limits<T>::min()) &&
            (i < 0 || uint64_t(i) <= uint64_t(std::numeric_limits<T>::max())))
            return T(i);
    } else {
        c.fail("expected an integer, got " + jsonKind(j));
    }
    c.fail("integer " + j.dump() + " is out of range (" + std::to_string(std::numeric_limits<T>::min()) +
           " to " + std::to_string(std::numeric_limits<T>::max()) + ")");
}
float readFloat(const Json& j, LoadContext& c);
double readDouble(const Json& j, LoadContext& c);

template <> struct FieldTraits<bool> {
    static void load(const Json& j, bool& v, LoadContext& c) {
        if (!j.is_boolean()) c.fail("expected true or false, got " + jsonKind(j));
        v = j.get<bool>();
    }
    static Json save(const bool& v) { return v; }
    static void remap(bool&, const CopyContext&) {}
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void load(const Json& j, T& v, LoadContext& c) {
        v = readInteger<T>(j, c);
    }
    static Json save(const T& v) { return v; }
    static void remap(T&, const CopyContext&) {}
};

template <class T> struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void load(const Json& j, T& v, LoadContext& c) {
        v = T(readInteger<int>(j, c));
    }
    static Json save(const T& v) { return int(v); }
    static void remap(T&, const CopyContext&) {}
};

template <class T> struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void load(const Json& j, T& v, LoadContext& c) {
        if constexpr (std::is_same_v<T, float>)
            v = readFloat(j, c);
        else
            v = T(readDouble(j, c));
    }
    static Json save(const T& v) { return v; }
    static void remap(T&, const CopyContext&) {}
};

template <> struct FieldTraits<std::string> {
    static void load(const Json& j, std::string& v, LoadContext& c) {
        if (!j.is_string()) c.fail("expected a string, got " + jsonKind(j));
        v = j.get<std::string>();
    }
    static Json save(const std::string& v) { return v; }
    static void remap(std::string&, const CopyContext&) {}
};

template <> struct FieldTraits<Vec2> {
    static void load(const Json& j, Vec2& v, LoadContext& c);
    static Json save(const Vec2& v) { return Json::array({v.x, v.y}); }
    static void remap(Vec2&, const CopyContext&) {}
};

template <> struct FieldTraits<Vec3> {
    static void load(const Json& j, Vec3& v, LoadContext& c);
    static Json save(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static void remap(Vec3&, const CopyContext&) {}
};

template <> struct FieldTraits<Color> {
    static void load(const Json& j, Color& v, LoadContext& c);
    static Json save(const Color& v);
    static void remap(Color&, const CopyContext&) {}
};

template <> struct FieldTraits<Curve> {
    static void load(const Json& j, Curve& v, LoadContext& c);
    static Json save(const Curve& v);
    static void remap(Curve&, const CopyContext&) {}
};

template <> struct FieldTraits<ClipRef> {
    static void load(const Json& j, ClipRef& v, LoadContext& c);
    static Json save(const ClipRef& v);
    static void remap(ClipRef&, const CopyContext&) {}
};

template <> struct FieldTraits<Arg> {
    static void load(const Json& j, Arg& v, LoadContext& c);
    static Json save(const Arg& v);
    static void remap(Arg&, const CopyContext&) {}
};

// Reference resolution shared by every Ref<T>: finds the object at `path` from the file's root and,
// when asked, a component on it (by registered type name, or the first that `accepts`).
Handle resolveRefPath(LoadContext& c, const std::string& path, const std::string& componentName,
                      bool wantObject, const std::function<bool(Component*)>& accepts);
Handle loadTemplateRef(LoadContext& c, const std::string& name);
Json saveRef(Handle h);

template <class T> struct FieldTraits<Ref<T>> {
    static void load(const Json& j, Ref<T>& v, LoadContext& c) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_object()) c.fail("expected a reference {\"ref\": path}, got " + jsonKind(j));
        if (j.contains("template")) {
            if constexpr (std::is_same_v<T, Object>) {
                if (!j["template"].is_string()) c.fail("template name must be a string");
                v.setHandle(loadTemplateRef(c, j["template"].get<std::string>()));
                return;
            } else {
                c.fail("a template reference needs an object field, not a component field");
            }
        }
        if (!j.contains("ref") || !j["ref"].is_string()) c.fail("expected {\"ref\": \"path\"}");
        std::string path = j["ref"].get<std::string>();
        std::string comp =
            j.contains("component") && j["component"].is_string() ? j["component"].get<std::string>() : "";
        LoadContext* ctx = &c;
        std::string file = c.file, objectPath = c.objectPath, field = c.field;
        Ref<T>* target = &v;
        c.fixups.push_back([ctx, target, path, comp, file, objectPath, field] {
            ctx->file = file;
            ctx->objectPath = objectPath;
            ctx->field = field;
            constexpr bool wantObject = std::is_same_v<T, Object>;
            Handle h = resolveRefPath(*ctx, path, comp, wantObject, [](Component* cp) {
                if constexpr (wantObject)
                    return false;
                else
                    return dynamic_cast<T*>(cp) != nullptr;
            });
            target->setHandle(h);
        });
    }
    static Json save(const Ref<T>& v) { return saveRef(v.handle()); }
    static void remap(Ref<T>& v, const CopyContext& c) { v.setHandle(c.remap(v.handle())); }
};

template <class T> struct FieldTraits<std::vector<T>> {
    static void load(const Json& j, std::vector<T>& v, LoadContext& c) {
        if (!j.is_array()) c.fail("expected a list, got " + jsonKind(j));
        v.clear();
        v.resize(j.size()); // sized once: reference fixups keep pointers to the elements
        std::string field = c.field;
        for (size_t i = 0; i < j.size(); ++i) {
            c.field = field + "[" + std::to_string(i) + "]";
            FieldTraits<T>::load(j[i], v[i], c);
        }
        c.field = field;
    }
    static Json save(const std::vector<T>& v) {
        Json out = Json::array();
        for (auto& e : v) out.push_back(FieldTraits<T>::save(e));
        return out;
    }
    static void remap(std::vector<T>& v, const CopyContext& c) {
        for (auto& e : v) FieldTraits<T>::remap(e, c);
    }
};

// Bounds declared beside a field (FieldList::range); every number in the value must lie within them.
struct FieldRange {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
};
void failOutOfRange(double got, const FieldRange& r, LoadContext& c);

template <class M> struct IsRangeable : std::bool_constant<(std::is_arithmetic_v<M> && !std::is_same_v<M, bool>) ||
                                                          std::is_same_v<M, Vec2> || std::is_same_v<M, Vec3>> {};
template <class E> struct IsRangeable<std::vector<E>> : IsRangeable<E> {};

// Walks the numbers inside a loaded value.
template <class M> void checkRange(const M& v, const FieldRange& r, LoadContext& c) {
    auto one = [&](double x) {
        if (!(x >= r.min && x <= r.max)) failOutOfRange(x, r, c);
    };
    if constexpr (std::is_arithmetic_v<M> && !std::is_same_v<M, bool>)
        one(double(v));
    else if constexpr (std::is_same_v<M, Vec2>) {
        one(v.x);
        one(v.y);
    } else if constexpr (std::is_same_v<M, Vec3>) {
        one(v.x);
        one(v.y);
        one(v.z);
    } else {
        static_assert(IsRangeable<M>::value, "range() is for numbers, vectors and lists of them");
        for (auto& e : v) checkRange(e, r, c);
    }
}

// Fields of a plain value type inside components (a motor, a material), declared the way a component
// declares its own: `static void fields(ValueFields<V>& f) { f.add("friction", &V::friction).atLeast(0); }`.
// Loading (a JSON object, every key optional, unknown keys refused), dumping, copying and the bounds
// all come from that one list.
template <class V> class ValueFields {
  public:
    struct Entry {
        std::string name;
        std::vector<std::string> aliases;
        std::optional<FieldRange> range;
        bool rangeable = false;
        std::function<void(const Json&, V&, LoadContext&, const Entry&)> load;
        std::function<Json(const V&)> save;
        std::function<void(V&, const CopyContext&)> remap;
    };

    template <class M> ValueFields& add(const std::string& name, M V::*member) {
        Entry e;
        e.name = name;
        e.rangeable = IsRangeable<M>::value;
        e.load = [member](const Json& j, V& v, LoadContext& c, const Entry& self) {
            FieldTraits<M>::load(j, v.*member, c);
            if constexpr (IsRangeable<M>::value)
                if (self.range) checkRange(v.*member, *self.range, c);
        };
        e.save = [member](const V& v) { return FieldTraits<M>::save(v.*member); };
        e.remap = [member](V& v, const CopyContext& c) { FieldTraits<M>::remap(v.*member, c); };
        entries_.push_back(std::move(e));
        return *this;
    }
    // Another key content may use for the field declared just before (read only; dumps use the name).
    ValueFields& alias(const std::string& key) {
        entries_.back().aliases.push_back(key);
        return *this;
    }
    ValueFields& range(double min, double max) {
        if (!entries_.back().rangeable)
            throw std::logic_error("range() on field \"" + entries_.back().name + "\", which holds no numbers");
        entries_.back().range = FieldRange{min, max};
        return *this;
    }
    ValueFields& atLeast(double min) { return range(min, std::numeric_limits<double>::infinity()); }
    // Content and dumps write the value as a list of its fields in declaration order (a curve key's
    // [t, v, in, out]) instead of an object. `lengths` are the lengths content may give; fields past the
    // given ones keep their defaults. Dumps write every field.
    ValueFields& asList(std::vector<size_t> lengths) {
        listLengths_ = std::move(lengths);
        return *this;
    }
    const std::vector<size_t>& listLengths() const { return listLengths_; }

    static const ValueFields& of() {
        static const ValueFields list = [] {
            ValueFields f;
            V::fields(f);
            return f;
        }();
        return list;
    }
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
    std::vector<size_t> listLengths_;
};

template <class V>
concept HasValueFields = requires(ValueFields<V>& f) { V::fields(f); };

template <class V> struct FieldTraits<V, std::enable_if_t<HasValueFields<V>>> {
    static void load(const Json& j, V& v, LoadContext& c) {
        if (!ValueFields<V>::of().listLengths().empty()) return loadList(j, v, c);
        const auto& entries = ValueFields<V>::of().entries();
        auto known = [&] {
            std::string k;
            for (auto& e : entries) k += (k.empty() ? "" : ", ") + e.name;
            return k;
        };
        if (!j.is_object()) c.fail("expected an object with " + known() + ", got " + jsonKind(j));
        const std::string field = c.field;
        for (auto& [key, value] : j.items()) {
            const typename ValueFields<V>::Entry* found = nullptr;
            for (auto& e : entries)
                if (e.name == key || std::find(e.aliases.begin(), e.aliases.end(), key) != e.aliases.end())
                    found = &e;
            if (!found) c.fail("unknown key \"" + key + "\"; use " + known());
            c.field = field + "." + key;
            found->load(value, v, c, *found);
            c.field = field;
        }
    }
    static Json save(const V& v) {
        const bool list = !ValueFields<V>::of().listLengths().empty();
        Json out = list ? Json::array() : Json::object();
        for (auto& e : ValueFields<V>::of().entries())
            if (list)
                out.push_back(e.save(v));
            else
                out[e.name] = e.save(v);
        return out;
    }
    static void remap(V& v, const CopyContext& c) {
        for (auto& e : ValueFields<V>::of().entries()) e.remap(v, c);
    }

  private:
    static void loadList(const Json& j, V& v, LoadContext& c) {
        const ValueFields<V>& fields = ValueFields<V>::of();
        const auto& lengths = fields.listLengths();
        if (!j.is_array() || std::find(lengths.begin(), lengths.end(), j.size()) == lengths.end()) {
            std::string shapes;
            for (size_t n : lengths) {
                std::string names;
                for (size_t i = 0; i < n && i < fields.entries().size(); ++i)
                    names += (i ? ", " : "") + fields.entries()[i].name;
                shapes += (shapes.empty() ? "[" : " or [") + names + "]";
            }
            c.fail("expected " + shapes + ", got " + jsonKind(j));
        }
        const std::string field = c.field;
        for (size_t i = 0; i < j.size(); ++i) {
            const auto& e = fields.entries()[i];
            c.field = field + "." + e.name;
            e.load(j[i], v, c, e);
        }
        c.field = field;
    }
};

struct FieldBase;
template <class M> void setRange(FieldBase& f, const FieldRange& r);

struct FieldBase {
    std::string name;
    std::optional<FieldRange> range;
    virtual ~FieldBase() = default;
    virtual void load(Component& target, const Json& j, LoadContext& c) const = 0;
    virtual Json save(const Component& source) const = 0;
    virtual void copy(Component& dst, const Component& src, const CopyContext& c) const = 0;
    virtual void limit(const FieldRange& r) = 0;
};

// A range on a field without numbers is a mistake in the declaration, found at start-up.
template <class M> void setRange(FieldBase& f, const FieldRange& r) {
    if constexpr (IsRangeable<M>::value)
        f.range = r;
    else
        throw std::logic_error("range() on field \"" + f.name + "\", which holds no numbers");
}

using MethodFn = std::function<void(Component&, const Arg&)>;

// What a content check found: the field that cannot work ("Type.field") and why. The check has
// already put a working value in its place.
struct ContentFix {
    std::string field;
    std::string problem;
};
using CheckFn = std::function<std::optional<ContentFix>(Component&)>;

// The usual rule: `value` must lie above `floor`; otherwise it becomes `fallback` and the fix says so.
std::optional<ContentFix> requireAbove(const std::string& field, float& value, float floor, float fallback,
                                       const std::string& why);

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    int order = 0;
    std::function<std::unique_ptr<Component>()> make;
    std::vector<std::unique_ptr<FieldBase>> fields;
    std::unordered_map<std::string, MethodFn> methods;
    // Run by the scene loader on each component it read, once the whole file is built and its references
    // are resolved (a check may test what a reference points at).
    std::vector<CheckFn> checks;

    const FieldBase* field(const std::string& n) const;
    const MethodFn* method(const std::string& n) const;
};

template <class T> class FieldList {
  public:
    explicit FieldList(TypeInfo& info) : info_(info) {}

    template <class M> FieldList& add(const std::string& name, M T::*member) {
        struct F : FieldBase {
            M T::*ptr;
            void load(Component& t, const Json& j, LoadContext& c) const override {
                M& v = static_cast<T&>(t).*ptr;
                FieldTraits<M>::load(j, v, c);
                if constexpr (IsRangeable<M>::value)
                    if (range) checkRange(v, *range, c);
            }
            void limit(const FieldRange& r) override { setRange<M>(*this, r); }
            Json save(const Component& s) const override {
                return FieldTraits<M>::save(static_cast<const T&>(s).*ptr);
            }
            void copy(Component& d, const Component& s, const CopyContext& c) const override {
                M& dst = static_cast<T&>(d).*ptr;
                dst = static_cast<const T&>(s).*ptr;
                FieldTraits<M>::remap(dst, c);
            }
        };
        auto f = std::make_unique<F>();
        f->name = name;
        f->ptr = member;
        replace(std::move(f));
        return *this;
    }
    // Bounds for the field declared just before: content outside [min, max] is a LoadError naming the
    // file, object and field. Numbers are always finite; this adds the bounds the component needs.
    FieldList& range(double min, double max) {
        last_->limit(FieldRange{min, max});
        return *this;
    }
    // At least `min` (a size, a mass, a count).
    FieldList& atLeast(double min) { return range(min, std::numeric_limits<double>::infinity()); }

    // Same as add; kept apart so field lists read as the content sees them.
    template <class M> FieldList& ref(const std::string& name, M T::*member) { return add(name, member); }

    // A field backed by accessors (for values that need work when set).
    template <class M>
    FieldList& prop(const std::string& name, std::function<M(const T&)> getter,
                    std::function<void(T&, const M&)> setter) {
        struct F : FieldBase {
            std::function<M(const T&)> get;
            std::function<void(T&, const M&)> set;
            void load(Component& t, const Json& j, LoadContext& c) const override {
                M v = get(static_cast<T&>(t));
                FieldTraits<M>::load(j, v, c);
                if constexpr (IsRangeable<M>::value)
                    if (range) checkRange(v, *range, c);
                set(static_cast<T&>(t), v);
            }
            void limit(const FieldRange& r) override { setRange<M>(*this, r); }
            Json save(const Component& s) const override {
                return FieldTraits<M>::save(get(static_cast<const T&>(s)));
            }
            void copy(Component& d, const Component& s, const CopyContext& c) const override {
                M v = get(static_cast<const T&>(s));
                FieldTraits<M>::remap(v, c);
                set(static_cast<T&>(d), v);
            }
        };
        auto f = std::make_unique<F>();
        f->name = name;
        f->get = std::move(getter);
        f->set = std::move(setter);
        replace(std::move(f));
        return *this;
    }

    // A message handler or bindable operation: void() or void(int|float|bool|string); a Routine result is
    // started.
    template <class R, class... A> FieldList& method(const std::string& name, R (T::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "handlers take at most one argument");
        info_.methods[name] = [fn](Component& c, const Arg& arg) {
            T& self = static_cast<T&>(c);
            auto call = [&]() -> R {
                if constexpr (sizeof...(A) == 0) {
                    (void)arg;
                    return (self.*fn)();
                } else {
                    return (self.*fn)(convert<std::decay_t<A>...>(arg));
                }
            };
            if constexpr (std::is_same_v<R, Routine>)
                c.startRoutine(call());
            else
                call();
        };
        return *this;
    }

    // Fields and handlers of a base class, declared once there.
    template <class B> FieldList& base() {
        FieldList<B> sub(info_);
        B::fields(sub);
        return *this;
    }

    // A rule on content that loads but cannot work (a zero torque, a negative size): the loader logs
    // the file, the object path and what `fix` returns, and goes on with the value `fix` put in place.
    FieldList& check(std::function<std::optional<ContentFix>(T&)> fix) {
        info_.checks.push_back([fix = std::move(fix)](Component& c) { return fix(static_cast<T&>(c)); });
        return *this;
    }

    FieldList& order(int o) {
        info_.order = o;
        return *this;
    }

  private:
    template <class A> static A convert(const Arg& a) {
        if constexpr (std::is_same_v<A, int>)
            return argToInt(a);
        else if constexpr (std::is_same_v<A, float>)
            return argToFloat(a);
        else if constexpr (std::is_same_v<A, bool>)
            return argToBool(a);
        else if constexpr (std::is_same_v<A, std::string>)
            return argToString(a);
        else
            static_assert(sizeof(A) == 0, "unsupported handler argument");
    }
    void replace(std::unique_ptr<FieldBase> f) {
        last_ = f.get();
        for (auto& existing : info_.fields)
            if (existing->name == f->name) {
                existing = std::move(f);
                return;
            }
        info_.fields.push_back(std::move(f));
    }
    TypeInfo& info_;
    FieldBase* last_ = nullptr;
};

template <class T>
concept HasFields = requires(FieldList<T>& f) {
    T::fields(f);
};

// Every component type, by name and by C++ type. Filled once at start-up by the engine and the game.
class Registry {
  public:
    static Registry& global();

    template <class T> TypeInfo& add(const std::string& name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = typeid(T);
        info->make = [] { return std::make_unique<T>(); };
        if constexpr (HasFields<T>) {
            FieldList<T> list(*info);
            T::fields(list);
        }
        return insert(std::move(info));
    }
    const TypeInfo* find(const std::string& name) const;
    const TypeInfo* find(std::type_index type) const;
    template <class T> const TypeInfo& of() const {
        const TypeInfo* t = find(typeid(T));
        if (!t) missing(typeid(T).name());
        return *t;
    }
    std::vector<const TypeInfo*> all() const;

  private:
    TypeInfo& insert(std::unique_ptr<TypeInfo> info);
    [[noreturn]] static void missing(const char* name);
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

template <class T> T& Object::add() { return static_cast<T&>(addComponent(Registry::global().of<T>())); }

} // namespace engine
