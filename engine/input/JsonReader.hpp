#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tw {

/// Reads fields of one JSON document and names the source and the JSON path in every error,
/// e.g. "replay.json: /events/3/frame: expected an integer".
class JsonReader {
public:
    explicit JsonReader(std::string source) : source_(std::move(source)) {}

    const std::string& source() const { return source_; }

    /// The whole text of a file; InputError naming the file when it cannot be read.
    static std::string readFile(const std::filesystem::path& file);

    /// Parses `text`; a syntax error becomes an InputError naming the source.
    nlohmann::json parse(std::string_view text) const;

    /// Throws InputError "<source>: <pointer>: <problem>".
    [[noreturn]] void fail(const std::string& pointer, std::string_view problem) const;

    /// `value` itself, checked to be an object.
    const nlohmann::json& object(const nlohmann::json& value, const std::string& pointer) const;
    /// The array under `key`; an empty array when it is absent and not `required`.
    const nlohmann::json& array(const nlohmann::json& object, const std::string& pointer,
                                std::string_view key, bool required) const;
    /// The string under `key`; required unless `fallback` is given.
    std::string string(const nlohmann::json& object, const std::string& pointer, std::string_view key,
                       const char* fallback = nullptr) const;
    /// The boolean under `key`, or `fallback` when it is absent.
    bool boolean(const nlohmann::json& object, const std::string& pointer, std::string_view key,
                 bool fallback) const;
    /// The required non-negative integer under `key`.
    int count(const nlohmann::json& object, const std::string& pointer, std::string_view key) const;
    /// A number, checked and converted to float.
    float number(const nlohmann::json& value, const std::string& pointer) const;

    static std::string child(const std::string& pointer, std::string_view key);
    static std::string child(const std::string& pointer, std::size_t index);

private:
    const nlohmann::json* member(const nlohmann::json& object, const std::string& pointer,
                                 std::string_view key, bool required) const;

    std::string source_;
};

} // namespace tw
