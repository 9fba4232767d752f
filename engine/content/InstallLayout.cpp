/*
 * Steps from the running executable's folder to its sibling share/tumblewick, passing an empty
 * path along when a step finds nothing.
 */
#include "engine/content/InstallLayout.hpp"

#include <system_error>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace tw {

std::filesystem::path InstallLayout::executableDir() {
#if defined(__linux__)
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) return exe.parent_path();
#endif
    return {};
}

// For /opt/tw/bin it tests /opt/tw/share/tumblewick/scenes/build.json; the error_code makes a
// failed check count as absent instead of throwing.
std::filesystem::path InstallLayout::dataDirFor(const std::filesystem::path& binDir) {
    if (binDir.empty()) return {};
    const std::filesystem::path data = binDir.parent_path() / "share" / "tumblewick";
    std::error_code ec;
    if (std::filesystem::is_regular_file(data / "scenes" / "build.json", ec)) return data.lexically_normal();
    return {};
}

std::filesystem::path InstallLayout::installedDataDir() {
    return dataDirFor(executableDir());
}

} // namespace tw
