/*
 * Gives loader tests a temporary content folder that is deleted with the object.
 */
#pragma once

#include "engine/content/ContentLibrary.hpp"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace tw::test {

/// A throw-away content folder for loader tests.
class TempContent {
public:
    TempContent() {
        // Random numbers in the name keep tests running at the same time out of each other's
        // folders.
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() /
               ("tw-content-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir_ / "scenes");
        std::filesystem::create_directories(dir_ / "prefabs");
    }
    ~TempContent() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void write(const std::string& rel, const std::string& text) const {
        std::filesystem::create_directories((dir_ / rel).parent_path());
        // Writing the same path again replaces the old text.
        std::ofstream(dir_ / rel) << text;
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

} // namespace tw::test
