/*
 * Delivers the status to callbacks on one background thread. A check queued under the worker's
 * mutex wakes the thread, which takes jobs from the front and runs each with the mutex released;
 * waiters are told once the queue is empty. Destruction sets the stop flag, and the thread first
 * finishes what is still queued. In a web build the callback runs directly in the caller instead.
 */
#include "engine/services/AppServices.hpp"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace tw {

// One thread runs the queued checks in order; it sleeps between them and is joined at destruction.
struct BuiltinAppServices::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    bool busy = false;
    bool stop = false;
    int started = 0;
    std::thread thread;

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || !jobs.empty(); });
            if (jobs.empty()) return; // stopping with nothing left
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            busy = true;
            // Released while the callback runs, so that it can queue another check without
            // deadlocking; busy keeps wait() blocked meanwhile.
            lock.unlock();
            job();
            lock.lock();
            busy = false;
            if (jobs.empty()) idle.notify_all();
        }
    }
};

BuiltinAppServices::BuiltinAppServices(int status) : status_(status), worker_(std::make_unique<Worker>()) {}

BuiltinAppServices::~BuiltinAppServices() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stop = true;
    }
    worker_->wake.notify_all();
    if (worker_->thread.joinable()) worker_->thread.join();
}

void BuiltinAppServices::checkAndFixDependencies(std::function<void(int status)> done) {
#ifdef __EMSCRIPTEN__
    // The web build has no threads: the check completes before this returns.
    done(status_);
    return;
#endif
    std::lock_guard lock(worker_->mutex);
    worker_->jobs.emplace_back([status = status_, done = std::move(done)] { done(status); });
    // A new thread blocks on the mutex until this function returns, then finds the job already
    // queued.
    if (!worker_->thread.joinable()) {
        worker_->thread = std::thread([w = worker_.get()] { w->run(); });
        ++worker_->started;
    }
    worker_->wake.notify_one();
}

// Must not be called from a callback: busy stays true until that callback returns, so the wait
// would never end.
void BuiltinAppServices::wait() {
    std::unique_lock lock(worker_->mutex);
    worker_->idle.wait(lock, [&] { return worker_->jobs.empty() && !worker_->busy; });
}

int BuiltinAppServices::threadsStarted() const {
    std::lock_guard lock(worker_->mutex);
    return worker_->started;
}

} // namespace tw
