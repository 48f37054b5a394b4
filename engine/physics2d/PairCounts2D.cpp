/*
 * Keeps a count per key pair by linear probing. Both add and remove find their slot through probe;
 * only add allocates or rebuilds the table.
 */
#include "engine/physics2d/PairCounts2D.h"

namespace engine {

size_t PairCounts2D::hash(uint64_t x, uint64_t y) {
    uint64_t h = x * 0x9e3779b97f4a7c15ull ^ y;
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    return size_t(h ^ (h >> 32));
}

size_t PairCounts2D::probe(uint64_t x, uint64_t y) const {
    // Works as a mask because capacities are 64 doubled, always powers of two.
    const size_t mask = slots_.size() - 1;
    size_t i = hash(x, y) & mask, firstEnded = slots_.size();
    for (;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.x == x && s.y == y && s.count > 0) return i;
        if (s.x == 0) return firstEnded < slots_.size() ? firstEnded : i;
        // Remembered but not returned yet: the pair may still live further along.
        if (s.count == 0 && firstEnded == slots_.size()) firstEnded = i;
    }
}

void PairCounts2D::rebuild(size_t capacity) {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(capacity, {});
    live_ = used_ = 0;
    for (const Slot& s : old)
        if (s.count > 0) {
            slots_[probe(s.x, s.y)] = s;
            ++live_;
            ++used_;
        }
}

// With 48 of 64 slots used, the next add rebuilds: to 128 if at least 16 pairs live, else at 64,
// shedding ended ones.
int PairCounts2D::add(uint64_t x, uint64_t y) {
    // Ended pairs count as used, so probes always meet a never-used slot.
    if (slots_.empty() || (used_ + 1) * 4 > slots_.size() * 3)
        rebuild(slots_.empty() ? 64 : (live_ + 1) * 4 > slots_.size() ? slots_.size() * 2 : slots_.size());
    Slot& s = slots_[probe(x, y)];
    if (s.count > 0) return s.count++;
    // A reused ended slot is already counted.
    if (s.x == 0) ++used_;
    s = {x, y, 1};
    ++live_;
    return 0;
}

int PairCounts2D::remove(uint64_t x, uint64_t y) {
    if (slots_.empty()) return -1;
    Slot& s = slots_[probe(x, y)];
    if (s.count == 0 || s.x != x || s.y != y) return -1;
    // The keys stay, so probes continue past this slot.
    if (--s.count == 0) --live_;
    return s.count;
}

} // namespace engine
