/*
 * Hands out handles to per-thread slots and takes them back for reuse. Releasing clears the slot,
 * moves its generation on and puts its index on a free list, which acquireSlot draws from before
 * growing the table.
 */
#include "engine/core/Ref.h"

namespace engine {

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
    // A null or stale handle is ignored, so a second release cannot list the slot twice.
    if (h.index == 0 || h.index >= s.size() || s[h.index].generation != h.generation) return;
    s[h.index].ptr = nullptr;
    // Zero marks a null handle, so a wrapped counter restarts at 1.
    if (++s[h.index].generation == 0) s[h.index].generation = 1;
    freeList().push_back(h.index);
}

} // namespace engine
