#include "engine/save/SaveModule.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/core/System.hpp"
#include "engine/save/SaveStore.hpp"

namespace tw {

namespace {
// The runtime's save service: one slot, so that a store given later closes the one before it. It asks
// the store for a checkpoint at the quiet moments: when the game pauses and when the window loses focus.
struct SaveSlot : System {
    SystemPhase phase() const override { return SystemPhase::Storage; }
    std::unique_ptr<SaveStore> store;
    bool paused = false;

    void frameEnd(Runtime& rt) override {
        const bool now = rt.timeScale() == 0.0f;
        if (now && !paused && store) store->checkpoint();
        paused = now;
    }
    void focusChanged(Runtime&, bool focused) override {
        if (!focused && store) store->checkpoint();
    }
};
} // namespace

SaveStore& registerSave(Runtime& runtime, std::unique_ptr<SaveStore> store) {
    SaveSlot* slot = runtime.service<SaveSlot>();
    if (!slot) slot = &runtime.addSystem<SaveSlot>();
    slot->store = std::move(store);
    slot->store->setWriteListener([&runtime](std::string_view key, std::int32_t value) {
        if (runtime.trace().enabled()) runtime.trace().emit("save_write", {{"key", key}, {"value", value}});
    });
    return *slot->store;
}

SaveStore& saveStore(Runtime& runtime) {
    if (SaveSlot* slot = runtime.service<SaveSlot>(); slot && slot->store) return *slot->store;
    return registerSave(runtime, SaveStore::inMemory());
}

} // namespace tw
