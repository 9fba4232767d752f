#pragma once

#include "editor/SceneDocument.hpp"

#include <glm/glm.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tw {

/// What the editor changes in a scene file, one undoable step at a time. Every change goes to the
/// document's entries, in the content format: a moved object gets its entry's position, a field
/// edit becomes the field in the entry's component (for an object made from a prefab, an override
/// naming only that field), an added object is a prefab entry with a fresh id.
///
/// A change made of many small ones (a drag) is one step between begin() and commit().
class EditorSession {
public:
    explicit EditorSession(SceneDocument doc);

    SceneDocument& document() { return doc_; }
    const SceneDocument& document() const { return doc_; }
    /// Counts changes (undo and redo included), so that a view knows when to rebuild.
    long version() const { return version_; }
    /// Whether the document differs from what was loaded or last saved.
    bool unsaved() const { return doc_.state() != saved_; }

    /// Starts a step (nested calls join the open one).
    void begin();
    /// Ends the step; it goes on the undo list if it changed anything.
    void commit();
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    bool undo();
    bool redo();
    void save(const std::filesystem::path& file);

    /// The entry's position (its transform's, [0, 0] when it has none).
    glm::vec2 position(std::size_t i) const;
    void setPosition(std::size_t i, glm::vec2 p);
    /// A component field as the entry itself states it; nothing when the entry leaves it to its
    /// prefab or to the component's default.
    std::optional<nlohmann::json> field(std::size_t i, const std::string& type,
                                        const std::string& name) const;
    void setField(std::size_t i, const std::string& type, const std::string& name,
                  const nlohmann::json& value);
    /// Places a prefab at `p` with an id made from `stem` that no entry uses; returns its index.
    std::size_t addPrefab(const std::string& prefab, glm::vec2 p, const std::string& stem);
    void remove(std::size_t i);

    /// An entry's id ("" when it has none).
    std::string id(std::size_t i) const;
    /// The index of the entry with `id`, if any.
    std::optional<std::size_t> find(const std::string& id) const;

private:
    void changed();
    SceneDocument doc_;
    SceneDocument::State saved_;
    std::vector<SceneDocument::State> undo_, redo_;
    std::optional<SceneDocument::State> open_; // the state before the open step
    int depth_ = 0;
    long version_ = 0;
};

} // namespace tw
