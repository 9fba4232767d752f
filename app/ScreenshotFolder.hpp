#pragma once

#include <filesystem>
#include <string>

namespace tw {

/// Where the screenshots taken with F12 go: the user's pictures folder as `xdg-user-dir PICTURES`
/// names it, else the game's data folder ($XDG_DATA_HOME/tumblewick, beside the saved progress).
class ScreenshotFolder {
public:
    /// Asks xdg-user-dir; creates the data folder when that is the answer. Empty when neither can be had.
    static std::filesystem::path find();
    /// The rule of find(): `pictures` as xdg-user-dir printed it (it prints the home folder itself when no
    /// pictures folder is set), used when it names an existing folder other than `home`; else `dataDir`.
    static std::filesystem::path choose(std::string pictures, const std::filesystem::path& home,
                                        const std::filesystem::path& dataDir);
    /// "tumblewick-<UTC date and time>-<frame>.png": shots of several sessions do not overwrite each other.
    static std::string fileName(long long frame);
};

} // namespace tw
