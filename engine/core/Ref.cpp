#include "engine/core/Ref.h"

namespace engine {

std::vector<HandleTable::Slot>& HandleTable::slots() {
    // Per thread: each thread runs its own runtimes (batch runs), and a handle never crosses threads.
    thread_local std::vector<Slot> s(1); // slot 0 is never used, so a zeroed handle is null
    return s;
}

std::vector<uint32_t>& HandleTable::freeList() {
    thread_local std::vector<uint32_t> f;
    return f;
}

Handle HandleTable::acquireSlot(void* ptr, bool isComponent) {
    auto& s = slots();
    uint32_t index;
    if (!freeList().empty()) {
        index = freeList().back();
        freeList().pop_back();
    } else {
        index = uint32_t(s.size());
        s.push_back({});
    }
    s[index].ptr = ptr;
    s[index].isComponent = isComponent;
    return {index, s[index].generation};
}

Handle HandleTable::acquire(Object* object) { return acquireSlot(object, false); }
Handle HandleTable::acquire(Component* component) { return acquireSlot(component, true); }

void HandleTable::release(Handle h) {
    auto& s = slots();
    if (h.index == 0 || h.index >= s.size() || s[h.index].generation != h.generation) return;
    s[h.index].ptr = nullptr;
    if (++s[h.index].generation == 0) s[h.index].generation = 1;
    freeList().push_back(h.index);
}

Object* HandleTable::object(Handle h) {
    auto& s = slots();
    if (h.index == 0 || h.index >= s.size()) return nullptr;
    const Slot& slot = s[h.index];
    if (slot.generation != h.generation || slot.isComponent) return nullptr;
    return static_cast<Object*>(slot.ptr);
}

Component* HandleTable::component(Handle h) {
    auto& s = slots();
    if (h.index == 0 || h.index >= s.size()) return nullptr;
    const Slot& slot = s[h.index];
    if (slot.generation != h.generation || !slot.isComponent) return nullptr;
    return static_cast<Component*>(slot.ptr);
}

} // namespace engine
