#pragma once

#include <memory>

namespace tw {

/// Base of everything a handle can point at. The life token dies with the object, which is how
/// handles learn that their target is gone without any registry lookup.
class Referable {
public:
    Referable() = default;
    Referable(const Referable&) = delete;
    Referable& operator=(const Referable&) = delete;
    virtual ~Referable() = default;

    std::weak_ptr<const void> lifeToken() const { return token_; }

private:
    std::shared_ptr<const void> token_ = std::make_shared<int>(0);
};

} // namespace tw
