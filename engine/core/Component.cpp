/*
 * Drives a component's enable state, its timed sequences and its failure count. Changes to the
 * enabled flag go through refreshActive, which pairs onEnable with onDisable and queues the start.
 * Adopted sequences wait in sequences_, and the component stays in the scene's sequenceList_ so
 * that resumeSequences can advance them. Exceptions from hooks and sequences both end in failed,
 * which may disable the component.
 */
#include "engine/core/Component.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Scene.hpp"

#include <algorithm>
#include <exception>

namespace tw {

Component::~Component() {
    if (!object_) return;
    if (startQueued_) object_->scene().forgetComponent(*this);
    object_->scene().leavePhases(*this);
}

// The object's order fills the bits above the low 20 and seq_ the rest, so order 3 with seq_ 2
// gives 3145730. Attachment order stays within its object only while seq_ is below 1048576.
std::uint64_t Component::orderKey() const {
    return (object_->order_ << 20) | seq_;
}

Transform& Component::transform() const {
    return object_->transform();
}
Runtime& Component::runtime() const {
    return object_->runtime();
}

std::string_view Component::typeName() const {
    return type_ ? std::string_view(type_->name) : std::string_view();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    refreshActive();
}

// enableSent_ flips before the hook runs, so a hook that changes the enabled state re-enters here
// without getting the same hook twice.
void Component::refreshActive() {
    if (!object_ || !created_) return;
    const bool should = isActiveAndEnabled();
    if (should && !enableSent_) {
        enableSent_ = true;
        guard("onEnable", [this] { onEnable(); });
        object_->scene().queueStart(*this);
    } else if (!should && enableSent_) {
        enableSent_ = false;
        guard("onDisable", [this] { onDisable(); });
    }
}

void Component::start(Sequence sequence) {
    if (!sequence.valid()) return;
    auto& p = sequence.handle().promise();
    if (sequence.done()) { // ran to its end in its first step
        if (p.error) failed("A timed sequence", p.error);
        return;
    }
    Runtime& rt = runtime();
    p.resumeAt = rt.time() + (p.pendingWait < 0 ? 0.0 : p.pendingWait);
    p.pendingWait = -1.0;
    // Stamping the current frame keeps even a zero wait from resuming in a pass with the same
    // frame number.
    sequences_.push_back(std::make_unique<Running>(Running{std::move(sequence), rt.frame(), false}));
    object_->scene().sequenceList_.insert(*this);
}

void Component::stopAllSequences() {
    // A sequence may call this from its own step; clearing the list then would destroy the
    // coroutine that is running, so entries are only marked and resumeSequences erases them.
    if (resuming_) {
        for (auto& s : sequences_)
            s->cancelled = true;
        return;
    }
    sequences_.clear();
    if (object_) object_->scene().sequenceList_.erase(*this);
}

std::size_t Component::runningSequences() const {
    return static_cast<std::size_t>(
        std::count_if(sequences_.begin(), sequences_.end(), [](auto& s) { return !s->cancelled; }));
}

void Component::failed(std::string_view what, std::exception_ptr error) {
    std::string line = std::string(what) + " failed";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        line += std::string(": ") + e.what();
    } catch (...) {
    }
    Log& log = runtime().log();
    log.error(line, object_);
    // The first failure only logs; the second disables. If onDisable throws in turn, enabled_ is
    // already false and the nested call returns here.
    if (++failures_ < 2 || !enabled_) return;
    log.error(std::string(typeName().empty() ? "A component" : typeName()) + " failed again and is disabled",
              object_);
    setEnabled(false);
}

void Component::resumeSequences(double now, long long frame) {
    if (sequences_.empty()) {
        object_->scene().sequenceList_.erase(*this);
        return;
    }
    resuming_ = true;
    // The count is fixed up front because a resumed step may start further sequences. Those append
    // to the vector, while r stays valid since each entry has its own allocation.
    const std::size_t count = sequences_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Running* r = sequences_[i].get();
        if (r->cancelled || r->adoptedFrame == frame) continue;
        auto h = r->sequence.handle();
        auto& p = h.promise();
        // A tiny tolerance keeps waits like 0.3 s from slipping a frame through rounding of the summed frame
        // times.
        if (p.resumeAt > now + 1e-7) continue;
        h.resume();
        if (p.error) {
            failed("A timed sequence", p.error);
            r->cancelled = true;
        } else if (h.done()) {
            r->cancelled = true;
        } else {
            // The next wait counts from now: at 2.0 with a wait of 0.5 it resumes at 2.5. A
            // negative pendingWait means no wait was set.
            p.resumeAt = now + (p.pendingWait < 0 ? 0.0 : p.pendingWait);
            p.pendingWait = -1.0;
            r->adoptedFrame = frame;
        }
    }
    resuming_ = false;
    std::erase_if(sequences_, [](auto& s) { return s->cancelled; });
    if (sequences_.empty()) object_->scene().sequenceList_.erase(*this);
}

} // namespace tw
