/*
 * Keeps a vector ordered by (order, sequence) through batch edits. Both edits binary-search for
 * the first key they can affect and rewrite only the tail from there.
 */
#include "engine/core/CallerList.h"

#include <algorithm>
#include <iterator>

namespace engine {

void CallerList::merge(const std::vector<Entry>& sorted) {
    if (sorted.empty()) return;
    // Newcomers are the newest of their type order, so most of the list stays where it is.
    auto from = std::upper_bound(entries_.begin(), entries_.end(), sorted.front());
    if (from == entries_.end()) {
        entries_.insert(entries_.end(), sorted.begin(), sorted.end());
        return;
    }
    // With 1, 3, 5, 7 here and 4, 6 coming in, only 5, 7 is merged with them; it goes through
    // scratch_ because std::merge must not write over its inputs.
    scratch_.clear();
    std::merge(from, entries_.end(), sorted.begin(), sorted.end(), std::back_inserter(scratch_));
    entries_.erase(from, entries_.end());
    entries_.insert(entries_.end(), scratch_.begin(), scratch_.end());
}

void CallerList::erase(const std::vector<Entry>& sorted) {
    if (sorted.empty()) return;
    auto out = std::lower_bound(entries_.begin(), entries_.end(), sorted.front());
    auto gone = sorted.begin();
    // Both lists ascend, so `gone` never steps back; kept entries slide down over dropped ones.
    for (auto in = out; in != entries_.end(); ++in) {
        while (gone != sorted.end() && *gone < *in) ++gone;
        if (gone != sorted.end() && !(*in < *gone)) continue; // same key
        *out++ = *in;
    }
    entries_.erase(out, entries_.end());
}

} // namespace engine
