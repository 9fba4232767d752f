#pragma once

#include <functional>
#include <memory>
#include <string>

namespace tw {

/// The app-services SDK's default app instance.
struct AppInstance {
    std::string name = "[DEFAULT]";
};

/// The app-services SDK: an asynchronous dependency check that completes with a status (0 means
/// available) on a thread of the SDK's choosing, and its default app instance.
class AppServices {
public:
    virtual ~AppServices() = default;
    virtual void checkAndFixDependencies(std::function<void(int status)> done) = 0;
    virtual AppInstance* defaultInstance() = 0;
};

/// The built-in stand-in: completes with a configured status on one worker thread, started with the
/// first check and reused by every later one (each menu visit asks again).
class BuiltinAppServices : public AppServices {
public:
    explicit BuiltinAppServices(int status = 0);
    ~BuiltinAppServices() override;
    void checkAndFixDependencies(std::function<void(int status)> done) override;
    AppInstance* defaultInstance() override { return &instance_; }
    /// Waits for running checks to complete (tests, shutdown).
    void wait();
    /// Worker threads started so far (at most one).
    int threadsStarted() const;

private:
    struct Worker;
    int status_;
    AppInstance instance_;
    std::unique_ptr<Worker> worker_;
};

} // namespace tw
