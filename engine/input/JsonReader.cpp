/*
 * Reads JSON values with type and range checks and turns each failure into an InputError that
 * names the source, the place and the problem. The lookups by key go through member(), which
 * decides whether an absent key is an error or yields a fallback. Callers pass along the pointer
 * of the value they are in, and child() extends it by one step.
 */
#include "engine/input/JsonReader.hpp"

#include "engine/input/InputError.hpp"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace tw {

std::string JsonReader::readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw InputError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

nlohmann::json JsonReader::parse(std::string_view text) const {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        // A syntax error, or a number too large for a double ("1e400").
        std::string what = error.what();
        // The library puts its own tag in brackets before the message; the text up to and
        // including the first "] " is cut off.
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        throw InputError(source_ + ": invalid JSON: " + what);
    }
}

// Does not return: callers go on to use the value without a further check. The document root has
// an empty pointer, which is shown as "/".
void JsonReader::fail(const std::string& pointer, std::string_view problem) const {
    throw InputError(source_ + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " +
                     std::string(problem));
}

const nlohmann::json& JsonReader::object(const nlohmann::json& value, const std::string& pointer) const {
    if (!value.is_object()) fail(pointer, "expected an object");
    return value;
}

// The result points into the given object, so it is valid only as long as that document lives and
// is unchanged. Null comes back only for an absent optional key; a key holding JSON null is found
// and left to the caller's type check.
const nlohmann::json* JsonReader::member(const nlohmann::json& object, const std::string& pointer,
                                         std::string_view key, bool required) const {
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) fail(pointer, "missing \"" + std::string(key) + "\"");
        return nullptr;
    }
    return &*it;
}

const nlohmann::json& JsonReader::array(const nlohmann::json& object, const std::string& pointer,
                                        std::string_view key, bool required) const {
    static const nlohmann::json empty = nlohmann::json::array();
    const nlohmann::json* value = member(object, pointer, key, required);
    if (!value) return empty;
    if (!value->is_array()) fail(child(pointer, key), "expected an array");
    return *value;
}

std::string JsonReader::string(const nlohmann::json& object, const std::string& pointer, std::string_view key,
                               const char* fallback) const {
    // A null fallback makes the key required, so the return below is reached only with a real
    // string to convert.
    const nlohmann::json* value = member(object, pointer, key, fallback == nullptr);
    if (!value) return fallback;
    if (!value->is_string()) fail(child(pointer, key), "expected a string");
    return value->get<std::string>();
}

bool JsonReader::boolean(const nlohmann::json& object, const std::string& pointer, std::string_view key,
                         bool fallback) const {
    // The fallback covers only an absent key; a 0, 1 or "true" in the file is an error.
    const nlohmann::json* value = member(object, pointer, key, false);
    if (!value) return fallback;
    if (!value->is_boolean()) fail(child(pointer, key), "expected true or false");
    return value->get<bool>();
}

int JsonReader::count(const nlohmann::json& object, const std::string& pointer, std::string_view key) const {
    // The dereference is sound because a required key that is absent throws inside member().
    const nlohmann::json& value = *member(object, pointer, key, true);
    // The test goes by how the number is written: 3 passes, but 3.0 is a floating-point value and
    // is refused.
    if (!value.is_number_integer()) fail(child(pointer, key), "expected an integer");
    // Unsigned values beyond the signed range come out negative here and are refused with the rest.
    const auto number = value.get<std::int64_t>();
    // Checked while still 64 bits wide: 2147483648 would not fit the int returned below.
    if (number < 0 || number > std::numeric_limits<int>::max())
        fail(child(pointer, key), "expected a non-negative integer");
    return static_cast<int>(number);
}

float JsonReader::number(const nlohmann::json& value, const std::string& pointer) const {
    if (!value.is_number()) fail(pointer, "expected a number");
    const double x = value.get<double>();
    // The range is tested on the double, before narrowing to float. Both limits are included, so
    // 1e6 itself passes.
    if (!std::isfinite(x) || std::fabs(x) > 1e6) fail(pointer, "expected a finite number within +/-1e+06");
    return static_cast<float>(x);
}

// Escapes the key as JSON Pointer requires, so a slash inside it is not taken for a new step:
// "a/b" under "/events" gives "/events/a~1b". Going character by character keeps an inserted "~"
// from being escaped again.
std::string JsonReader::child(const std::string& pointer, std::string_view key) {
    std::string result = pointer + "/";
    for (char c : key) {
        if (c == '~')
            result += "~0";
        else if (c == '/')
            result += "~1";
        else
            result += c;
    }
    return result;
}

// Digits need no escaping, so index 3 under "/events" is simply "/events/3".
std::string JsonReader::child(const std::string& pointer, std::size_t index) {
    return pointer + "/" + std::to_string(index);
}

} // namespace tw
