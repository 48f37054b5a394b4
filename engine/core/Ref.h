#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class Object;
class Component;

// A slot id with a generation, shared by objects and components. A slot's generation moves on when its
// occupant is destroyed, so handles to it read as missing and a reused slot never revives them.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0; // 0 = null
    bool operator==(const Handle&) const = default;
    explicit operator bool() const { return generation != 0; }
};

struct HandleHash {
    size_t operator()(const Handle& h) const { return (size_t(h.index) << 32) ^ h.generation; }
};

// Main-thread only, like everything else in the engine.
class HandleTable {
  public:
    static Handle acquire(Object* object);
    static Handle acquire(Component* component);
    static void release(Handle h);
    // In the header: the physics passes and the contact hooks look handles up thousands of times a
    // step.
    static Object* object(Handle h) { return static_cast<Object*>(find(h, false)); }
    static Component* component(Handle h) { return static_cast<Component*>(find(h, true)); }

  private:
    struct Slot {
        void* ptr = nullptr;
        uint32_t generation = 1;
        bool isComponent = false;
    };
    static std::vector<Slot>& slots() {
        // Per thread: each thread runs its own runtimes (batch runs), and a handle never crosses threads.
        thread_local std::vector<Slot> s(1); // slot 0 is never used, so a zeroed handle is null
        return s;
    }
    static void* find(Handle h, bool isComponent) {
        const std::vector<Slot>& s = slots();
        if (h.index == 0 || h.index >= s.size()) return nullptr;
        const Slot& slot = s[h.index];
        if (slot.generation != h.generation || slot.isComponent != isComponent) return nullptr;
        return slot.ptr;
    }
    static std::vector<uint32_t>& freeList();
    static Handle acquireSlot(void* ptr, bool isComponent);
};

template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) handle_ = target->handle();
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : handle_(other.handle()) {}

    // Null once the target is destroyed (removal takes effect at the end of a frame).
    T* get() const {
        if (!handle_) return nullptr;
        if constexpr (std::is_same_v<T, Object>) {
            return HandleTable::object(handle_);
        } else if constexpr (std::is_same_v<T, Component>) {
            return HandleTable::component(handle_);
        } else {
            return dynamic_cast<T*>(HandleTable::component(handle_));
        }
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return handle_ == o.handle_; }
    bool operator==(const T* p) const { return get() == p; }

    Handle handle() const { return handle_; }
    void setHandle(Handle h) { handle_ = h; }
    // Reinterprets as another component type; empty if the target is not one.
    template <class U> Ref<U> as() const {
        Ref<U> r;
        if (dynamic_cast<U*>(get())) r.setHandle(handle_);
        return r;
    }

  private:
    Handle handle_;
};

} // namespace engine
