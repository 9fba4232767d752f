// Where an installed game finds its data, and where F12 screenshots go.
#include "app/ScreenshotFolder.hpp"
#include "engine/content/InstallLayout.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace tw {
namespace {

namespace fs = std::filesystem;

// Checks two rules for choosing folders against small trees built in a temporary folder. The
// InstallLayout test asks the same question before and after the scene list is written, so the
// order of its steps matters. ScreenshotFolder receives the helper's printed text as an argument,
// which lets the test cover answers that a given machine would not produce.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("tw-folders-" + std::to_string(std::random_device{}()));
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

TEST(InstallLayout, TheDataFolderSitsInShareBesideTheExecutablesBinFolder) {
    TempDir t;
    fs::create_directories(t.path / "usr" / "bin");
    fs::create_directories(t.path / "usr" / "share" / "tumblewick" / "scenes");
    EXPECT_EQ(InstallLayout::dataDirFor(t.path / "usr" / "bin"), fs::path()) << "no scene list yet";
    std::ofstream(t.path / "usr" / "share" / "tumblewick" / "scenes" / "build.json") << "{}";
    EXPECT_EQ(InstallLayout::dataDirFor(t.path / "usr" / "bin"), t.path / "usr" / "share" / "tumblewick");
    EXPECT_EQ(InstallLayout::dataDirFor(t.path / "opt"), fs::path());
    EXPECT_EQ(InstallLayout::dataDirFor({}), fs::path());
    // The test executable lives in the build tree, where nothing is installed.
    EXPECT_FALSE(InstallLayout::executableDir().empty());
    EXPECT_EQ(InstallLayout::installedDataDir(), fs::path());
}

TEST(ScreenshotFolder, ThePicturesFolderWhenOneIsSetElseTheDataFolder) {
    TempDir t;
    const fs::path home = t.path / "home", pictures = home / "Pictures",
                   data = home / ".local/share/tumblewick";
    fs::create_directories(pictures);
    struct Case {
        std::string printed;
        fs::path expected;
    };
    // The printed path counts once its newline and a trailing slash are taken off, provided it is
    // absolute, exists and is not the home folder itself. "Missing" is never created, so it falls
    // back to the data folder.
    for (const Case& c : std::vector<Case>{
             {pictures.string() + "\n", pictures},
             {pictures.string() + "/\n", pictures},
             {home.string() + "\n", data}, // xdg-user-dir's answer when no pictures folder is set
             {"", data},                   // no xdg-user-dir
             {(home / "Missing").string() + "\n", data},
             {"Pictures\n", data}, // not an absolute path
         })
        EXPECT_EQ(ScreenshotFolder::choose(c.printed, home, data), c.expected) << c.printed;
    const std::string name = ScreenshotFolder::fileName(42);
    EXPECT_EQ(name.rfind("tumblewick-", 0), 0u);
    // "-42.png" has seven characters, so this compares the end of the name and leaves its middle
    // part open.
    EXPECT_EQ(name.substr(name.size() - 7), "-42.png");
}

} // namespace
} // namespace tw
