/*
 * Picks the folder and the file name for a screenshot. find() gathers the candidates (the
 * command's output, HOME, the save file's folder) and leaves the decision to choose(), which only
 * looks at the disk. No state is kept between calls.
 */
#include "app/ScreenshotFolder.hpp"

#include "engine/save/SaveStore.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>

namespace tw {

std::filesystem::path ScreenshotFolder::choose(std::string pictures, const std::filesystem::path& home,
                                               const std::filesystem::path& dataDir) {
    // "/home/a/Pictures/\n" becomes "/home/a/Pictures"; a lone "/" becomes empty and so falls
    // through to dataDir.
    while (!pictures.empty() && (pictures.back() == '\n' || pictures.back() == '/'))
        pictures.pop_back();
    std::error_code ec;
    // The error_code overloads return false instead of throwing, so a home that does not exist
    // counts as different and pictures is still used.
    if (!pictures.empty() && std::filesystem::path(pictures).is_absolute() &&
        std::filesystem::is_directory(pictures, ec) &&
        !std::filesystem::equivalent(pictures, home.empty() ? "/" : home, ec))
        return pictures;
    return dataDir;
}

std::filesystem::path ScreenshotFolder::find() {
    std::string pictures;
    // A fixed command: nothing from outside reaches the shell.
    if (FILE* p = popen("xdg-user-dir PICTURES 2>/dev/null", "r")) {
        std::array<char, 4096> buf{};
        while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p))
            pictures.append(buf.data(), n);
        pclose(p);
    }
    std::filesystem::path dataDir;
    // If this throws, dataDir stays empty and a pictures folder can still be chosen.
    try {
        dataDir = SaveStore::defaultPath().parent_path();
    } catch (const std::exception&) {
    }
    const char* home = std::getenv("HOME");
    std::filesystem::path folder = choose(pictures, home ? home : "", dataDir);
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    return folder;
}

std::string ScreenshotFolder::fileName(long long frame) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // Shots within the same second differ only by their frame number.
    gmtime_r(&now, &utc);
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &utc);
    return "tumblewick-" + std::string(stamp.data()) + "-" + std::to_string(frame) + ".png";
}

} // namespace tw
