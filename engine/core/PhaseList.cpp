/*
 * Keeps a phase's components sorted by orderKey() while letting them come and go during a pass. A
 * component stores its own position under slot_, so erase finds its entry without a search; that
 * stored index must change whenever an entry moves.
 */
#include "engine/core/PhaseList.hpp"

#include "engine/core/Component.hpp"

#include <algorithm>

namespace tw {

namespace {
constexpr std::int32_t kAbsent = -1;
constexpr std::int32_t kHeld = -2;
} // namespace

bool PhaseList::contains(const Component& c) const {
    return c.listIndex_[slot_] != kAbsent;
}

void PhaseList::insert(Component& c) {
    if (contains(c)) return;
    if (walking_) {
        c.listIndex_[slot_] = kHeld;
        held_.push_back(&c);
        return;
    }
    place(c);
}

void PhaseList::place(Component& c) {
    const std::uint64_t key = c.orderKey();
    // The fast path appends. An empty last entry has no key to compare, so that case takes the
    // slow path too.
    if (items_.empty() || (items_.back() && items_.back()->orderKey() < key)) {
        c.listIndex_[slot_] = static_cast<std::int32_t>(items_.size());
        items_.push_back(&c);
        return;
    }
    // Out of order (a component added to an older object): close up, then insert in its place.
    compact();
    // The search dereferences entries, so the nulls had to go first.
    auto at = std::lower_bound(items_.begin(), items_.end(), key,
                               [](const Component* x, std::uint64_t k) { return x->orderKey() < k; });
    at = items_.insert(at, &c);
    for (auto it = at; it != items_.end(); ++it)
        (*it)->listIndex_[slot_] = static_cast<std::int32_t>(it - items_.begin());
}

void PhaseList::erase(Component& c) {
    const std::int32_t index = c.listIndex_[slot_];
    if (index == kAbsent) return;
    if (index == kHeld)
        std::erase(held_, &c);
    else {
        // Nulling instead of erasing keeps the indices of a running pass valid.
        items_[static_cast<std::size_t>(index)] = nullptr;
        ++holes_;
    }
    c.listIndex_[slot_] = kAbsent;
}

void PhaseList::compact() {
    if (holes_ == 0) return;
    std::size_t out = 0;
    for (Component* c : items_)
        if (c) {
            c->listIndex_[slot_] = static_cast<std::int32_t>(out);
            items_[out++] = c;
        }
    items_.resize(out);
    holes_ = 0;
}

// Runs after walking_ is cleared, when items_ may grow again.
void PhaseList::flushHeld() {
    if (held_.empty()) return;
    auto held = std::move(held_);
    held_.clear();
    for (Component* c : held) {
        c->listIndex_[slot_] = kAbsent;
        place(*c);
    }
}

} // namespace tw
