#include "engine/save/SaveModule.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/save/SaveStore.hpp"

namespace tw {

namespace {
// The runtime's save service: one slot, so that a store given later closes the one before it.
struct SaveSlot {
    std::unique_ptr<SaveStore> store;
};
} // namespace

SaveStore& registerSave(Runtime& runtime, std::unique_ptr<SaveStore> store) {
    SaveSlot* slot = runtime.service<SaveSlot>();
    if (!slot) slot = &runtime.provide(std::make_unique<SaveSlot>());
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
