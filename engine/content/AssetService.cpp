/*
 * Finds the content and generated folders and turns asset paths into files beneath them. locate
 * tries an installed layout, then a build note, then a "content" folder relative to the working
 * directory. confine judges a path by its text alone, and both resolve and contentFile ask it
 * before joining a path to a root. The runtime holds one such service, which assets creates on
 * first use and registerAssets can replace.
 */
#include "engine/content/AssetService.hpp"

#include "engine/content/InstallLayout.hpp"
#include "engine/core/Runtime.hpp"

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace tw {

namespace fs = std::filesystem;

namespace {
constexpr const char* kBuildNote = "tumblewick-content.txt";

// The note a build tree leaves beside its programs: "content=<folder>" and "generated=<folder>" lines.
std::optional<AssetService> fromBuildNote(const fs::path& note) {
    std::ifstream in(note);
    if (!in) return std::nullopt;
    fs::path content;
    std::vector<fs::path> generated;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("content=", 0) == 0) content = line.substr(8);
        if (line.rfind("generated=", 0) == 0) generated.emplace_back(line.substr(10));
    }
    // A note without a content folder counts as no note, so locate keeps climbing.
    if (content.empty()) return std::nullopt;
    return AssetService(std::move(content), std::move(generated));
}
} // namespace

AssetService::AssetService(fs::path content, std::vector<fs::path> generated)
    : content_(std::move(content)), generated_(std::move(generated)) {}

fs::path AssetService::currentExecutable() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // On failure the empty path makes locate skip the install and build tree searches.
    return ec ? fs::path() : exe;
}

AssetService AssetService::locate(const std::optional<fs::path>& contentOption, fs::path executable) {
    if (executable.empty()) executable = currentExecutable();
    std::optional<AssetService> found;
    if (!executable.empty()) {
        const fs::path dir = executable.parent_path();
        if (const fs::path installed = InstallLayout::dataDirFor(dir); !installed.empty())
            found = AssetService(installed);
        for (fs::path up = dir; !found && !up.empty(); up = up.parent_path()) {
            found = fromBuildNote(up / kBuildNote);
            // A root directory is its own parent, so without this check the climb would never end.
            if (up == up.parent_path()) break;
        }
    }
    if (!found) found = AssetService("content");
    if (!contentOption) return *found;
    // Another content folder: assets made at build time still come from where the program lives.
    std::vector<fs::path> generated = found->generated_;
    // When the place found lists no generated folders, its content folder is searched for them
    // instead, unless that is the very folder asked for.
    if (generated.empty() && found->content_ != *contentOption) generated.push_back(found->content_);
    return AssetService(*contentOption, std::move(generated));
}

std::vector<fs::path> AssetService::roots() const {
    std::vector<fs::path> all = generated_;
    all.push_back(content_);
    return all;
}

std::optional<std::string> AssetService::confine(std::string_view path) {
    if (path.empty()) return std::nullopt;
    const fs::path p{std::string(path)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory() || path.front() == '/' ||
        path.front() == '\\')
        return "asset paths are relative to the content folder; \"" + std::string(path) + "\" is absolute";
    // Depth is tested at every step, not just at the end: "a/../b" passes, while "a/../../b" runs
    // 1, 0, -1 and is refused at the second "..".
    int depth = 0;
    for (const auto& part : p) {
        if (part == "..") {
            if (--depth < 0)
                return "asset paths stay inside the content folder; \"" + std::string(path) + "\" leaves it";
        } else if (part != "." && !part.empty()) {
            ++depth;
        }
    }
    if (path.find('\\') != std::string_view::npos)
        return "asset paths use '/' between folders; \"" + std::string(path) + "\" has a '\\'";
    return std::nullopt;
}

std::optional<fs::path> AssetService::resolve(std::string_view path,
                                              const std::vector<std::string>& extensions) const {
    if (path.empty() || confine(path)) return std::nullopt;
    const fs::path p{std::string(path)};
    std::vector<fs::path> names;
    // A path with an extension is tried only as written; "sounds/jump" with .wav and .ogg gives
    // two candidates, in that order.
    if (p.has_extension() || extensions.empty()) names.push_back(p);
    if (!p.has_extension())
        for (const auto& ext : extensions)
            names.push_back(fs::path(p) += ext);
    std::error_code ec;
    // Roots are the outer loop, so an .ogg in an earlier root wins over a .wav in a later one. The
    // error code makes a failed file check count as not found instead of throwing.
    for (const auto& root : roots())
        for (const auto& name : names)
            if (fs::path file = root / name; fs::is_regular_file(file, ec)) return file;
    return std::nullopt;
}

fs::path AssetService::contentFile(std::string_view path) const {
    if (auto why = confine(path)) throw std::invalid_argument(*why);
    return content_ / fs::path(std::string(path));
}

AssetService& registerAssets(Runtime& runtime, AssetService assets) {
    if (AssetService* existing = runtime.service<AssetService>()) {
        *existing = std::move(assets);
        return *existing;
    }
    return runtime.provide(std::make_unique<AssetService>(std::move(assets)));
}

AssetService& assets(Runtime& runtime) {
    if (AssetService* existing = runtime.service<AssetService>()) return *existing;
    // This fallback passes no content option, so a chosen folder has to come in through
    // registerAssets.
    return registerAssets(runtime, AssetService::locate());
}

} // namespace tw
