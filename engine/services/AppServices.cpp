#include "engine/services/AppServices.hpp"

#include <thread>
#include <vector>

namespace tw {

struct BuiltinAppServices::Worker {
    std::vector<std::thread> threads;
};

BuiltinAppServices::BuiltinAppServices(int status) : status_(status), worker_(std::make_unique<Worker>()) {}

BuiltinAppServices::~BuiltinAppServices() {
    wait();
}

void BuiltinAppServices::checkAndFixDependencies(std::function<void(int status)> done) {
    worker_->threads.emplace_back([status = status_, done = std::move(done)] { done(status); });
}

void BuiltinAppServices::wait() {
    for (auto& t : worker_->threads)
        if (t.joinable()) t.join();
    worker_->threads.clear();
}

} // namespace tw
