#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

// The components one hook is called on, in execution order (the type's order, then creation
// order). Each entry carries its sort key, so that merging newcomers in and taking removed ones out
// read no component: a crowd adds and removes effects most frames among thousands that stay.
class CallerList {
  public:
    struct Entry {
        int order = 0;
        uint64_t sequence = 0;
        Component* component = nullptr;
        bool operator<(const Entry& o) const { return order != o.order ? order < o.order : sequence < o.sequence; }
    };

    // `sorted` is in execution order and holds none of the entries here.
    void merge(const std::vector<Entry>& sorted);
    // Takes out the entries whose keys `sorted` lists (in execution order; keys not here are passed over).
    void erase(const std::vector<Entry>& sorted);
    template <class Pred> void eraseIf(Pred drop) {
        std::erase_if(entries_, [&](const Entry& e) { return drop(e.component); });
    }

    size_t size() const { return entries_.size(); }
    Component* operator[](size_t i) const { return entries_[i].component; }

  private:
    std::vector<Entry> entries_;
    std::vector<Entry> scratch_; // kept for its storage
};

} // namespace engine
