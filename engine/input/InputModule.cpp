#include "engine/input/InputModule.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/input/InputError.hpp"
#include "engine/input/InputRecorder.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/input/InputTimeline.hpp"
#include "engine/input/ScriptedInput.hpp"

#include <exception>
#include <memory>
#include <optional>

namespace tw {

namespace {

// The input system's place in the frame: first thing of every frame.
class InputFrames : public System {
public:
    SystemPhase phase() const override { return SystemPhase::Input; }
    explicit InputFrames(InputSystem& input) : input_(input) {}

    void frameBegin(Runtime&) override {
        if (scripted_) scripted_->applyFrame(input_.frame());
        input_.update();
    }

    ~InputFrames() override {
        try {
            flush();
        } catch (const std::exception&) {
            // Nowhere left to report it at exit; the file holds the last periodic save.
        }
    }

    void frameEnd(Runtime&) override {
        // Rewriting the whole file every frame would grow quadratically with a long session.
        if (++framesSinceSave_ >= kSaveEveryFrames) flush();
    }

    void play(InputTimeline timeline) {
        scripted_ = std::make_unique<ScriptedInput>(input_, std::move(timeline));
    }

    void record(std::filesystem::path file) {
        recorder_ = std::make_unique<InputRecorder>(input_);
        recordFile_ = std::move(file);
        recorder_->save(recordFile_); // an empty run still leaves a valid file
        written_ = 0;
    }

    void flush() {
        framesSinceSave_ = 0;
        if (!recorder_ || recorder_->timeline().controls().size() == written_) return;
        recorder_->save(recordFile_);
        written_ = recorder_->timeline().controls().size();
    }

private:
    InputSystem& input_;
    std::unique_ptr<ScriptedInput> scripted_;
    std::unique_ptr<InputRecorder> recorder_;
    std::filesystem::path recordFile_;
    std::size_t written_ = 0;
    int framesSinceSave_ = 0;
    static constexpr int kSaveEveryFrames = 60;
};

InputFrames& frames(Runtime& runtime) {
    auto* f = runtime.system<InputFrames>();
    if (!f) throw InputError("the input system is not registered");
    return *f;
}

} // namespace

void registerInput(Runtime& runtime) {
    if (runtime.system<InputFrames>()) return;
    InputSystem& input = runtime.provide(std::make_unique<InputSystem>());
    runtime.addSystem<InputFrames>(input);
}

void playInput(Runtime& runtime, InputTimeline timeline) {
    frames(runtime).play(std::move(timeline));
}

void recordInputFile(Runtime& runtime, const std::filesystem::path& file) {
    frames(runtime).record(file);
}

} // namespace tw
