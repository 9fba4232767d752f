#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace tw {

/// A timed sequence: a coroutine whose first step runs as soon as it is created and whose later
/// steps run after waits of scaled game time. A component adopts it with Component::start(); it
/// then belongs to that component and ends with its last step or with its object.
class Sequence {
public:
    struct promise_type {
        double pendingWait = -1.0; // seconds asked for by the latest co_await, < 0 when none
        double resumeAt = 0.0;     // absolute scaled time at which it runs again
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

private:
    void destroy() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

/// `co_await wait(0.3f);` suspends the sequence for 0.3 s of scaled game time.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept {
        h.promise().pendingWait = seconds < 0 ? 0 : seconds;
    }
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) {
    return WaitSeconds{seconds};
}
/// Suspends until the next frame.
inline WaitSeconds nextFrame() {
    return WaitSeconds{0.0};
}

} // namespace tw
