#pragma once

#include <memory>

namespace tw {

class Runtime;
class SaveStore;

/// Makes `store` the runtime's SaveStore, replacing (and closing) any earlier one. Its writes reach
/// the event trace as `save_write` events.
SaveStore& registerSave(Runtime& runtime, std::unique_ptr<SaveStore> store);

/// The runtime's SaveStore; an in-memory one is registered on first use when none was given.
SaveStore& saveStore(Runtime& runtime);

} // namespace tw
