#pragma once

#include "engine/input/CallbackContext.hpp"

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace tw {

/// Identity of a handler: the object that added it and which of its operations it stands for.
/// Removing by identity lets an owner take back exactly the handlers it added.
struct HandlerId {
    const void* owner = nullptr;
    int slot = 0;

    bool operator==(const HandlerId&) const = default;
};

/// One notification of an action (started, performed or canceled): an ordered list of handlers.
class ActionEvent {
public:
    using Handler = std::function<void(const CallbackContext&)>;

    /// Adds a handler under `id`. Like any list of handlers it may hold the same id more than once.
    void add(HandlerId id, Handler handler);
    /// Adds a handler with an identity of its own; the returned id removes it.
    HandlerId add(Handler handler);
    /// Removes the most recently added handler with this id; false when there was none.
    bool remove(HandlerId id);

    std::size_t count(HandlerId id) const;
    std::size_t size() const { return handlers_.size(); }
    bool empty() const { return handlers_.empty(); }

    /// Calls every handler in the order added. The list is copied first, so handlers may add or
    /// remove handlers; such changes take effect from the next notification.
    void invoke(const CallbackContext& context) const;

private:
    std::vector<std::pair<HandlerId, Handler>> handlers_;
    int nextOwnSlot_ = 0;
};

} // namespace tw
