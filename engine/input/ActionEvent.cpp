/*
 * Keeps handlers in one vector whose order is both the order of adding and of calling. Removal
 * searches it from the back, and notification runs over a copy.
 */
#include "engine/input/ActionEvent.hpp"

#include <algorithm>

namespace tw {

void ActionEvent::add(HandlerId id, Handler handler) {
    handlers_.emplace_back(id, std::move(handler));
}

HandlerId ActionEvent::add(Handler handler) {
    const HandlerId id{this, nextOwnSlot_++};
    add(id, std::move(handler));
    return id;
}

bool ActionEvent::remove(HandlerId id) {
    auto it = std::find_if(handlers_.rbegin(), handlers_.rend(),
                           [&](const auto& entry) { return entry.first == id; });
    if (it == handlers_.rend()) return false;
    // base() of a reverse iterator points one element past its match, so the iterator is advanced
    // once first.
    handlers_.erase(std::next(it).base());
    return true;
}

std::size_t ActionEvent::count(HandlerId id) const {
    return static_cast<std::size_t>(std::count_if(handlers_.begin(), handlers_.end(),
                                                  [&](const auto& entry) { return entry.first == id; }));
}

void ActionEvent::invoke(const CallbackContext& context) const {
    if (handlers_.empty()) return;
    // The copy also keeps a handler alive while it runs, even if it removes itself.
    const auto snapshot = handlers_;
    for (const auto& [id, handler] : snapshot)
        handler(context);
}

} // namespace tw
