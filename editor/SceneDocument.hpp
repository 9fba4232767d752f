#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace tw {

/// A scene file as the editor holds it: the top-level objects as JSON values in file order, and the
/// file's own text. Writing it back keeps the text of every object that was not changed exactly as
/// it was (its spacing, key order, numbers and comments fields), so that a diff of the saved file
/// shows only the edits; a changed or new object is written on one line in the layout of the
/// generated scene files.
class SceneDocument {
public:
    using Json = nlohmann::ordered_json;

    /// Reads a scene file; throws ContentError naming the file and the problem.
    static SceneDocument load(const std::filesystem::path& file);
    /// Parses scene text; `label` names it in errors (ContentError).
    static SceneDocument parse(std::string text, std::string label);

    const std::string& label() const { return label_; }
    std::size_t size() const { return entries_.size(); }
    Json& entry(std::size_t i) { return entries_.at(i); }
    const Json& entry(std::size_t i) const { return entries_.at(i); }
    /// Adds an object at the end of the list; returns its index.
    std::size_t append(Json entry);
    void erase(std::size_t i);

    /// The whole scene for building it (plain JSON, keys as the loader reads them).
    nlohmann::json toJson() const;
    /// The file text: unchanged objects as they stood, changed and new ones freshly written.
    std::string text() const;
    /// Writes text() to `file` through a temporary file, so a failed write leaves the old file whole.
    /// Throws ContentError when it cannot.
    void save(const std::filesystem::path& file) const;

    /// The editable part of the document, for undo and redo.
    struct State {
        std::vector<Json> entries;
        std::vector<int> origins;
        bool operator==(const State&) const = default;
    };
    State state() const { return {entries_, origins_}; }
    void restore(State s);

    /// One object written on one line: `{"key": value, ...}` with ", " and ": " between parts.
    static std::string writeLine(const Json& value);
    /// A coordinate as the scene files hold it: three decimals, whole numbers without a point.
    static Json number(double v);

private:
    struct Original {
        std::size_t begin = 0, end = 0; // the object's text in text_
        Json value;
    };
    std::string text_, label_;
    Json head_;                         // the document, its objects left out
    std::size_t listBegin_ = 0;         // just after the objects list's "["
    std::size_t listEnd_ = 0;           // at its "]"
    std::string separator_ = ",\n    "; // between two objects, as the file has it
    std::vector<Original> originals_;
    std::vector<Json> entries_;
    std::vector<int> origins_; // per entry: its index in originals_, or -1 for a new one
};

} // namespace tw
