#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"

#include <atomic>
#include <memory>

namespace tw {

struct AppInstance;

/// Starts the app-services SDK: asks it to check its dependencies and keeps its default app instance,
/// or logs why it could not.
class firebaseintiation : public Component {
public:
    static void describe(Fields<firebaseintiation>&) {}
    void onStart() override;

    /// The SDK's app instance once the check has reported success, else null. Safe from any thread.
    AppInstance* appInstance() const { return app->load(); }

private:
    // The check completes on the SDK's thread, possibly after this component is gone: the slot is
    // shared with the completion handler so that it never writes into a removed component.
    std::shared_ptr<std::atomic<AppInstance*>> app = std::make_shared<std::atomic<AppInstance*>>(nullptr);
};

} // namespace tw
