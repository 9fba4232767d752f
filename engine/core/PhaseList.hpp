#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tw {

class Component;

/// The components that take part in one phase of the frame (frame calls, fixed-step calls, timed
/// sequences), kept in scene order: object creation order, then the order components were attached.
/// Removal takes constant time: the entry is left empty and the list closes up before its next pass.
/// Components added while a pass runs join it after that pass.
class PhaseList {
public:
    /// `slot` names the index a component keeps for this list (one per phase).
    explicit PhaseList(int slot) : slot_(slot) {}
    PhaseList(const PhaseList&) = delete;
    PhaseList& operator=(const PhaseList&) = delete;

    void insert(Component& c);
    void erase(Component& c);
    bool contains(const Component& c) const;
    std::size_t size() const { return items_.size() - holes_ + held_.size(); }

    /// Calls `f` on every component present when the pass begins and still present when its turn comes.
    template <class F> void forEach(F&& f) {
        compact();
        walking_ = true;
        const std::size_t n = items_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (Component* c = items_[i]) f(*c);
        walking_ = false;
        flushHeld();
    }

private:
    void compact();
    void flushHeld();
    void place(Component& c);

    int slot_;
    std::vector<Component*> items_;
    std::vector<Component*> held_; // inserted during a pass
    std::size_t holes_ = 0;
    bool walking_ = false;
};

} // namespace tw
