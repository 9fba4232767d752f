/*
 * Builds the ordered list of asset folders, starting and ending with paths fixed at compile time.
 */
#include "engine/content/AssetRoots.hpp"

#include "engine/content/ContentLibrary.hpp"
#include "engine/core/Runtime.hpp"

#ifndef TW_GENERATED_DIR
#define TW_GENERATED_DIR "generated"
#endif
#ifndef TW_CONTENT_DIR
#define TW_CONTENT_DIR "content"
#endif

namespace tw {

std::vector<std::filesystem::path> assetSearchRoots(const Runtime& runtime) {
    std::vector<std::filesystem::path> roots{TW_GENERATED_DIR};
    // Only a ContentLibrary has a root to add; another provider, or none, leaves two folders.
    if (auto* lib = dynamic_cast<const ContentLibrary*>(runtime.sceneProvider()))
        roots.push_back(lib->root());
    roots.emplace_back(TW_CONTENT_DIR);
    return roots;
}

} // namespace tw
