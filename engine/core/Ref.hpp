/*
 * Pairs a raw pointer with a weak copy of the target's life token, so the handle neither keeps the
 * target alive nor touches it after it is gone.
 */
#pragma once

#include "engine/core/Referable.hpp"

#include <memory>
#include <type_traits>

namespace tw {

/// A handle to a scene object or component that reads as empty once its target is removed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>> Ref(const Ref<U>& other) {
        reset(other.get());
    }

    void reset(T* target = nullptr) {
        ptr_ = target;
        if (target)
            token_ = static_cast<const Referable*>(target)->lifeToken();
        else
            token_.reset();
    }

    // operator-> and operator* go through here and get null for a dead target, so test the handle
    // before using them.
    T* get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const void> token_;
};

} // namespace tw
