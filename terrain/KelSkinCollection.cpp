/*
 * Resolves a skin name to its list position by a linear, case-sensitive scan of the current list.
 */
#include "terrain/KelSkinCollection.hpp"

namespace tw {

bool KelSkinCollection::GetSkinIndex(std::string_view skinName, int& index) const {
    for (std::size_t i = 0; i < Skins.size(); ++i)
        if (Skins[i].Name == skinName) {
            index = static_cast<int>(i);
            return true;
        }
    return false;
}

} // namespace tw
