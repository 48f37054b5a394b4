#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/Value.h"

namespace engine {

// A listener set in content: `{"target": {"ref": "path"}, "method": "NewGame", "arg": 0}` sends the
// message to the target object, as Object::sendMessage does. Loading checks that some component of
// the target (or the built-in SetActive) handles the method. With `"component": "TypeName"` only
// components of that registered type get it, for objects where several types share a method name.
struct UiBinding {
    Ref<Object> target;
    std::string method;
    Arg arg;
    std::string component;
};

template <> struct FieldTraits<UiBinding> {
    static void load(const Json& j, UiBinding& v, LoadContext& c);
    static Json save(const UiBinding& v);
    static void remap(UiBinding& v, const CopyContext& c) { FieldTraits<Ref<Object>>::remap(v.target, c); }
};

// Sends every binding's message. A binding without an arg passes `value` instead (a slider's new
// value); `source` and `event` name the sender in warnings about missing targets or handlers.
void fireBindings(const std::vector<UiBinding>& bindings, const Arg& value, const Object& source,
                  const std::string& event);

// Listeners added by code, by id. Firing is safe against listeners that add or remove listeners:
// those removed meanwhile are skipped, those added meanwhile wait for the next event.
template <class... A> class UiListeners {
  public:
    using Fn = std::function<void(A...)>;

    int add(Fn fn) {
        list_.push_back({next_, std::move(fn)});
        return next_++;
    }
    bool remove(int id) {
        auto it = std::find_if(list_.begin(), list_.end(), [id](const Entry& e) { return e.id == id; });
        if (it == list_.end()) return false;
        list_.erase(it);
        return true;
    }
    void clear() { list_.clear(); }
    size_t size() const { return list_.size(); }

    void fire(A... args) const {
        std::vector<int> ids;
        for (const Entry& e : list_) ids.push_back(e.id);
        for (int id : ids) {
            auto it = std::find_if(list_.begin(), list_.end(), [id](const Entry& e) { return e.id == id; });
            if (it == list_.end()) continue;
            Fn fn = it->fn; // the listener may remove itself while it runs
            fn(args...);
        }
    }

  private:
    struct Entry {
        int id;
        Fn fn;
    };
    std::vector<Entry> list_;
    int next_ = 1;
};

} // namespace engine
