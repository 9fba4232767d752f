/*
 * Turns the JSON of a content folder into scenes, prefab templates and project settings. A Builder
 * works in two passes: it walks the entries, creating objects and attaching components while it
 * queues parent links and component fields, and then finish() works through the queues, so a
 * reference may name an object that comes later in the file. A prefab use goes through the same
 * walk with its own set of ids, which are then made reachable from the using file under the id of
 * that use. The scene list read by the constructor fixes the build indices that build() and
 * isHelperScene() take, and prefab templates stay cached in the library. Problems found in the
 * data are thrown as ContentError with a file label and a JSON path.
 */
#include "engine/content/ContentLibrary.hpp"

#include "engine/core/Runtime.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace tw {

using nlohmann::json;

namespace {

constexpr int kContentVersion = 1;

// Appends one member name to a JSON path: key("/objects/2", "name") gives "/objects/2/name".
std::string key(const std::string& path, std::string_view k) {
    return path + "/" + std::string(k);
}
std::string idx(const std::string& path, std::size_t i) {
    return path + "/" + std::to_string(i);
}

// Runs before other members are read. The contains() test must come first, because operator[] on a
// const json has undefined behaviour for a missing key. A version written as 1.0 is refused, since
// the parser stores it as a floating-point number.
void checkVersion(const json& doc, const std::string& file) {
    if (!doc.is_object()) throw ContentError(file, "", "expected a JSON object at the top level");
    if (!doc.contains("version")) throw ContentError(file, "/version", "missing \"version\"");
    if (!doc["version"].is_number_integer() || doc["version"].get<int>() != kContentVersion)
        throw ContentError(file, "/version", "unsupported version (this build reads version 1)");
}

// One number of a transform or the settings: finite and within `limit` either way.
float number(const json& v, double limit, const std::string& file, const std::string& path) {
    if (!v.is_number()) throw ContentError(file, path, "expected a number");
    const double x = v.get<double>();
    // The limit itself is accepted. The test is made on the double, before narrowing, so the cast
    // to float below works on a value already known to be in range.
    if (!std::isfinite(x) || std::fabs(x) > limit)
        throw ContentError(file, path,
                           "must be between -" + detail::numberText(limit) + " and " +
                               detail::numberText(limit) + " (found " + detail::numberText(x) + ")");
    return static_cast<float>(x);
}

// Ids visible to references in one file (a scene, or one use of a prefab).
struct Namespace {
    // Does not own the objects; the scene does. std::less<> lets resolveObject() search with a
    // string_view without building a string.
    std::map<std::string, SceneObject*, std::less<>> ids;
};

// Builds one document into one scene and is used once. It is also the FieldContext handed to each
// field reader, which is how a component field resolves "#id" references, layer names and asset
// paths while it is being read.
class Builder final : public FieldContext {
public:
    Builder(Runtime& rt, Scene& scene, ContentLibrary& lib, const AssetService& files)
        : rt_(rt), scene_(scene), lib_(lib), files_(files) {}

    void buildDocument(const json& doc, const std::string& file) {
        guarded(file, [&] { document(doc, file); });
    }

    /// Builds a prefab document whose first parentless object is its root; returns that root.
    SceneObject* buildPrefab(const json& doc, const std::string& file) {
        SceneObject* root = nullptr;
        // Same two passes as document(), but the objects go through prefabObjects(), which
        // enforces a single root. The json passed in must live until finish() returns, because the
        // queues point into it.
        guarded(file, [&] {
            Namespace& ns = newNamespace();
            root = prefabObjects(doc, file, ns, nullptr, 0);
            finish();
        });
        return root;
    }

private:
    // A value of a kind no check above expected still ends as a content error naming the file.
    template <class F> static void guarded(const std::string& file, F&& f) {
        try {
            f();
        } catch (const json::exception& e) {
            // The library's messages start with a bracketed tag, as in
            // "[json.exception.type_error.302] type must be ...". Cutting after the first "] "
            // leaves the readable part; a message without it is kept whole.
            std::string what = e.what();
            if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
            throw ContentError(file, "", "unexpected value: " + what);
        }
    }

    // Objects in a scene's top list start with no parent and at prefab depth 0. Their "parent"
    // keys and component fields wait in the queues until finish().
    void document(const json& doc, const std::string& file) {
        checkVersion(doc, file);
        if (!doc.contains("objects") || !doc["objects"].is_array())
            throw ContentError(file, "/objects", "expected an array of objects");
        Namespace& ns = newNamespace();
        const json& objects = doc["objects"];
        for (std::size_t i = 0; i < objects.size(); ++i)
            entry(objects[i], file, idx("/objects", i), ns, nullptr, 0);
        finish();
    }

public:
    // Looks in the namespace current_ points to, which finish() sets before each queued item. It
    // must not be called during the first pass, when current_ is still null. An unknown id gives
    // null, and the caller decides how to report it.
    SceneObject* resolveObject(std::string_view id) override {
        auto it = current_->ids.find(id);
        return it == current_->ids.end() ? nullptr : it->second;
    }
    int layerIndex(std::string_view name) override { return rt_.settings().layerIndex(name); }
    Runtime* runtime() override { return &rt_; }
    void confineAssetPath(std::string_view path) override {
        // Thrown as FieldError because the JSON path is not known here; fill() catches it and adds
        // the file and path.
        if (auto why = AssetService::confine(path)) throw FieldError(*why);
    }

private:
    // Component fields waiting for the second pass. `fields` points into a parsed document, which
    // has to stay alive and unchanged until finish(), and `ns` records whose ids the references in
    // those fields mean.
    struct PendingFill {
        Component* component;
        const json* fields;
        std::string file, path;
        Namespace* ns;
    };
    // A "parent" key waiting until all the objects exist, with the namespace in which its "#id" is
    // to be looked up.
    struct PendingParent {
        SceneObject* object;
        const json* ref;
        std::string file, path;
        Namespace* ns;
    };

    Namespace& newNamespace() {
        // Each namespace is a separate heap object, so the references and pointers kept in the
        // queues and on the call stack stay valid when the vector grows.
        spaces_.push_back(std::make_unique<Namespace>());
        return *spaces_.back();
    }

    // The second pass. Parents are linked first, so the hierarchy is complete by the time
    // component fields are read and checked. Both queues run in the order they were filled, which
    // is what lets a prefab use replace values set by the prefab itself.
    void finish() {
        for (auto& p : parents_) {
            current_ = p.ns;
            // rfind with position 0 tests for a leading '#'. The text after it is the id, so
            // "#door" looks up "door".
            if (!p.ref->is_string() || p.ref->get<std::string>().rfind('#', 0) != 0)
                throw ContentError(p.file, p.path, "expected a reference \"#id\"");
            std::string id = p.ref->get<std::string>().substr(1);
            SceneObject* parent = resolveObject(id);
            if (!parent)
                throw ContentError(p.file, p.path,
                                   "dangling reference \"#" + id + "\": no object with that id");
            // Links are made one at a time, so a loop is caught by the link that would close it.
            // If a names b and b names a, a goes under b first; then b's link fails because a is
            // already a descendant of b.
            if (parent == p.object || parent->isDescendantOf(*p.object))
                throw ContentError(p.file, p.path, "an object cannot be its own ancestor");
            p.object->setParent(parent, false);
        }
        parents_.clear();
        for (auto& f : fills_) {
            current_ = f.ns;
            fill(*f.component, *f.fields, f.file, f.path);
        }
        fills_.clear();
    }

    // Reads only the fields present in the JSON, so a component that is filled twice keeps the
    // earlier values of fields the second entry leaves out. `fields` must be a JSON object, which
    // components() makes sure of before it queues an entry.
    void fill(Component& c, const json& fields, const std::string& file, const std::string& path) {
        const TypeInfo* info = c.typeInfo();
        for (auto& [k, v] : fields.items()) {
            // "type" was used when the component was created or matched, "enabled" is applied at
            // the end, and "comment" is free text for content authors. Other names must be fields
            // of the component type.
            if (k == "type" || k == "enabled" || k == "comment") continue;
            const FieldInfo* field = info->field(k);
            if (!field)
                throw ContentError(file, key(path, k), "unknown field \"" + k + "\" of " + info->name);
            try {
                field->read(c, v, *this);
            } catch (const FieldError& e) {
                // e.where extends the path to a place inside the field's own value, so the error
                // can point deeper than the field name.
                throw ContentError(file, key(path, k) + e.where, e.what());
            }
        }
        // The check is optional. It runs after all the fields of this entry are read, so it can
        // judge them together, and it runs once per fill: a prefab's own values must pass before a
        // use's values are laid over them.
        if (info->check) try {
                info->check(c);
            } catch (const FieldError& e) {
                throw ContentError(file, path + e.where, e.what());
            }
        // Applied last, so the component is switched on or off with its fields already read and
        // checked.
        if (fields.contains("enabled")) {
            if (!fields["enabled"].is_boolean())
                throw ContentError(file, key(path, "enabled"), "expected a boolean");
            c.setEnabled(fields["enabled"].get<bool>());
        }
    }

    // Makes a misspelt key an error at its own path instead of a setting that is silently ignored.
    static void checkKeys(const json& j, const std::set<std::string>& allowed, const std::string& file,
                          const std::string& path) {
        for (auto& [k, _] : j.items())
            if (!allowed.count(k)) throw ContentError(file, key(path, k), "unknown key \"" + k + "\"");
    }

    // Changes just the properties present in `j`. Prefab uses and overrides rely on this: calling
    // it again on a finished object replaces what they list and keeps the rest.
    void applyCommon(SceneObject& o, const json& j, const std::string& file, const std::string& path) {
        if (j.contains("name")) {
            if (!j["name"].is_string()) throw ContentError(file, key(path, "name"), "expected a string");
            o.setName(j["name"].get<std::string>());
        }
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) throw ContentError(file, key(path, "tag"), "expected a string");
            o.setTag(j["tag"].get<std::string>());
        }
        if (j.contains("layer")) {
            const json& l = j["layer"];
            // A layer may be a name from the project settings or an integer from 0 to 31. Anything
            // else, such as 2.5 or true, leaves -1 here and fails the range check, as does an
            // unknown name.
            int layer = l.is_string() ? rt_.settings().layerIndex(l.get<std::string>()) : -1;
            if (l.is_number_integer()) layer = l.get<int>();
            if (layer < 0 || layer >= 32)
                throw ContentError(file, key(path, "layer"),
                                   l.is_string() ? "unknown layer \"" + l.get<std::string>() + "\""
                                                 : "expected a layer name");
            o.setLayer(layer);
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean())
                throw ContentError(file, key(path, "active"), "expected a boolean");
            o.setActive(j["active"].get<bool>());
        }
        if (j.contains("transform")) transform(o, j["transform"], file, key(path, "transform"));
    }

    // Components missing from the array come from `fallback`. With a fallback of 1, [2, 3] becomes
    // (2, 3, 1). With scalarFill, a single number fills all three, so 2 becomes (2, 2, 2).
    static glm::vec3 vec(const json& v, glm::vec3 fallback, double limit, const std::string& file,
                         const std::string& path, bool scalarFill) {
        if (scalarFill && v.is_number()) return glm::vec3(number(v, limit, file, path));
        if (!v.is_array() || v.size() < 2 || v.size() > 3)
            throw ContentError(file, path, "expected an array of 2 or 3 numbers");
        glm::vec3 out = fallback;
        for (std::size_t i = 0; i < v.size(); ++i)
            out[static_cast<int>(i)] = number(v[i], limit, file, idx(path, i));
        return out;
    }

    void transform(SceneObject& o, const json& t, const std::string& file, const std::string& path) {
        if (!t.is_object()) throw ContentError(file, path, "expected an object");
        checkKeys(t, {"position", "rotation", "scale"}, file, path);
        Transform& tr = o.transform();
        // The current local position is the fallback, so a two-number position leaves z as it was.
        // This matters when a prefab use moves an object that the prefab placed at some depth.
        if (t.contains("position"))
            tr.setLocalPosition(vec(t["position"], tr.localPosition(), kWorldCoordinateLimit, file,
                                    key(path, "position"), false));
        // A plain number turns the object about z alone. An array holds Euler angles in degrees,
        // converted to radians for glm::quat, and an omitted third angle counts as 0, not as the
        // present one.
        if (t.contains("rotation")) {
            const json& r = t["rotation"];
            if (r.is_number())
                tr.setLocalAngleZ(number(r, kContentNumberLimit, file, key(path, "rotation")));
            else
                tr.setLocalRotation(glm::quat(glm::radians(
                    vec(r, glm::vec3(0.0f), kContentNumberLimit, file, key(path, "rotation"), false))));
        }
        // An omitted z becomes 1 whatever the object's scale was before, unlike position, which
        // keeps its old z.
        if (t.contains("scale"))
            tr.setLocalScale(
                vec(t["scale"], glm::vec3(1.0f), kObjectSizeLimit, file, key(path, "scale"), true));
    }

    // Creates the component by type name and attaches it with no fields read yet; the registry
    // returns null for a name it does not know. The object takes ownership, and the returned
    // reference is what the fill queue stores.
    Component& addComponent(SceneObject& o, const json& c, const std::string& file, const std::string& path) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            throw ContentError(file, path, "expected a component object with a \"type\"");
        const std::string type = c["type"].get<std::string>();
        auto comp = rt_.registry().create(type);
        if (!comp) throw ContentError(file, key(path, "type"), "unknown component type \"" + type + "\"");
        return o.attach(std::move(comp));
    }

    // Queues one fill for each list entry. Without `merge`, each entry adds a component, even if
    // its type is already on the object. With `merge`, an entry whose type is present refills that
    // component, and other types are added.
    void components(SceneObject& o, const json& list, const std::string& file, const std::string& path,
                    Namespace& ns, bool merge) {
        if (!list.is_array()) throw ContentError(file, path, "expected an array of components");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& c = list[i];
            const std::string p = idx(path, i);
            Component* target = nullptr;
            if (merge && c.is_object() && c.contains("type") && c["type"].is_string())
                for (auto& existing : o.components())
                    if (existing->typeName() == c["type"].get<std::string>()) {
                        target = existing.get();
                        break;
                    }
            if (!target) target = &addComponent(o, c, file, p);
            fills_.push_back({target, &c, file, p, &ns});
        }
    }

    // Ids are unique within one namespace, not across the scene: two uses of a prefab each have
    // their own, so the same inner id appears in both without a clash.
    void registerId(Namespace& ns, const std::string& id, SceneObject& o, const std::string& file,
                    const std::string& path) {
        if (!ns.ids.emplace(id, &o).second) throw ContentError(file, path, "duplicate id \"" + id + "\"");
    }

    // One entry of an "objects" or "children" list.
    SceneObject* entry(const json& j, const std::string& file, const std::string& path, Namespace& ns,
                       SceneObject* parent, int depth) {
        if (!j.is_object()) throw ContentError(file, path, "expected an object");
        // A prefab use accepts a different set of keys, so it branches off before the key check
        // below.
        if (j.contains("prefab")) return prefabEntry(j, file, path, ns, parent, depth);
        checkKeys(j,
                  {"id", "name", "tag", "layer", "active", "transform", "parent", "components", "children",
                   "comment"},
                  file, path);
        std::string id;
        if (j.contains("id")) {
            if (!j["id"].is_string() || j["id"].get<std::string>().empty())
                throw ContentError(file, key(path, "id"), "expected a non-empty string");
            id = j["id"].get<std::string>();
        }
        SceneObject& o = scene_.createObject(id);
        // The object carries its full id, while the namespace holds the short one. Inside a prefab
        // used as "door1", an object "hinge" has the id "door1/hinge" but is still "#hinge" to the
        // prefab's own references.
        o.setId(prefix_ + id);
        if (!id.empty()) registerId(ns, id, o, file, key(path, "id"));
        if (parent) o.setParent(parent, false);
        applyCommon(o, j, file, path);
        // An object gets its parent either from its place in a "children" list or from a "parent"
        // key, never from both. The key is queued because the object it names may not exist yet.
        if (j.contains("parent")) {
            if (parent) throw ContentError(file, key(path, "parent"), "a child entry already has its parent");
            parents_.push_back({&o, &j["parent"], file, key(path, "parent"), &ns});
        }
        if (j.contains("components"))
            components(o, j["components"], file, key(path, "components"), ns, false);
        if (j.contains("children")) {
            const json& kids = j["children"];
            if (!kids.is_array())
                throw ContentError(file, key(path, "children"), "expected an array of objects");
            // Bounds the recursion so that deep content ends in an error and not in a stack
            // overflow: 64 open "children" lists are accepted and the 65th is refused. The count
            // carries on into prefabs used inside those lists.
            if (++nesting_ > kMaxNesting)
                throw ContentError(file, key(path, "children"),
                                   "children nested more than " + std::to_string(kMaxNesting) + " deep");
            for (std::size_t i = 0; i < kids.size(); ++i)
                entry(kids[i], file, idx(key(path, "children"), i), ns, &o, depth);
            --nesting_;
        }
        return &o;
    }

    // Creates a prefab's objects under `parent`, which may be null. The object without a "parent"
    // key becomes the root and goes straight under `parent`; the others start unattached and are
    // linked in finish(). A second object without the key is refused.
    SceneObject* prefabObjects(const json& doc, const std::string& file, Namespace& ns, SceneObject* parent,
                               int depth) {
        checkVersion(doc, file);
        if (!doc.contains("objects") || !doc["objects"].is_array() || doc["objects"].empty())
            throw ContentError(file, "/objects", "expected a non-empty array of objects");
        const json& objects = doc["objects"];
        SceneObject* root = nullptr;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const json& o = objects[i];
            bool isRoot = !(o.is_object() && o.contains("parent"));
            if (isRoot && root)
                throw ContentError(file, idx("/objects", i),
                                   "a prefab has one root; give this object a \"parent\"");
            SceneObject* made = entry(o, file, idx("/objects", i), ns, isRoot ? parent : nullptr, depth);
            if (isRoot) root = made;
        }
        return root;
    }

    // Order matters here: the prefab's objects are built first, then the properties and components
    // of the use are laid over the root, then the overrides over inner objects. As fills run in
    // queue order, the later values win for component fields too.
    SceneObject* prefabEntry(const json& j, const std::string& file, const std::string& path, Namespace& ns,
                             SceneObject* parent, int depth) {
        checkKeys(j,
                  {"id", "prefab", "name", "tag", "layer", "active", "transform", "parent", "components",
                   "overrides", "comment"},
                  file, path);
        // Depth grows by one for each prefab inside a prefab. A prefab that contains itself would
        // recurse without end; this stops it once depth reaches 17.
        if (depth > 16)
            throw ContentError(file, key(path, "prefab"),
                               "prefabs nested too deeply (a prefab that uses itself?)");
        if (!j["prefab"].is_string()) throw ContentError(file, key(path, "prefab"), "expected a prefab path");
        const std::string prefabFile = j["prefab"].get<std::string>();
        const json& doc = prefabDoc(prefabFile, file, key(path, "prefab"));
        std::string id = j.contains("id") && j["id"].is_string() ? j["id"].get<std::string>() : std::string();

        Namespace& inner = newNamespace();
        const std::string savedPrefix = prefix_;
        // Extends the prefix for the objects inside this use and restores it afterwards, so later
        // siblings are not affected. A use "door1" that contains a use "lock" gives its objects
        // ids starting with "door1/lock/". A use without an id adds nothing.
        prefix_ = prefix_ + (id.empty() ? "" : id + "/");
        SceneObject* root = prefabObjects(doc, prefabFile, inner, parent, depth + 1);
        prefix_ = savedPrefix;

        if (!id.empty()) {
            registerId(ns, id, *root, file, key(path, "id"));
            // Makes the inner objects reachable from the using file: "hinge" inside "door1"
            // becomes "#door1/hinge". Nested uses have already added names such as "lock/pin" to
            // inner.ids, so these come through as "door1/lock/pin". The root is skipped because it
            // is registered as "door1" itself.
            for (auto& [innerId, obj] : inner.ids)
                if (obj != root) ns.ids.emplace(id + "/" + innerId, obj);
        }
        // Replaces the id the root was given inside the prefab. From outside, the root is known by
        // the id of the use.
        root->setId(prefix_ + id);
        applyCommon(*root, j, file, path);
        if (j.contains("parent")) {
            if (parent) throw ContentError(file, key(path, "parent"), "a child entry already has its parent");
            parents_.push_back({root, &j["parent"], file, key(path, "parent"), &ns});
        }
        if (j.contains("components"))
            components(*root, j["components"], file, key(path, "components"), ns, true);
        if (j.contains("overrides")) {
            const json& ov = j["overrides"];
            if (!ov.is_object())
                throw ContentError(file, key(path, "overrides"), "expected an object of inner ids");
            for (auto& [innerId, o] : ov.items()) {
                const std::string p = key(key(path, "overrides"), innerId);
                // Override keys are ids as the prefab itself sees them, without the id of the use,
                // so "hinge" and not "door1/hinge". An unknown one is an error, which catches
                // overrides left behind after an object is renamed in the prefab.
                auto it = inner.ids.find(innerId);
                if (it == inner.ids.end())
                    throw ContentError(file, p, "the prefab has no object with id \"" + innerId + "\"");
                if (!o.is_object()) throw ContentError(file, p, "expected an object");
                checkKeys(o, {"name", "tag", "layer", "active", "transform", "components"}, file, p);
                applyCommon(*it->second, o, file, p);
                if (o.contains("components"))
                    components(*it->second, o["components"], file, key(p, "components"), ns, true);
            }
        }
        return root;
    }

    // Reads each prefab file at most once per Builder. The returned reference and the pointers
    // queued into it stay valid because inserting into a std::map does not move its other
    // elements.
    const json& prefabDoc(const std::string& prefabFile, const std::string& file, const std::string& path) {
        auto it = docs_.find(prefabFile);
        if (it != docs_.end()) return it->second;
        // The path is confined before the file system is touched. Paths found in docs_ above have
        // already passed this.
        if (auto why = AssetService::confine(prefabFile)) throw ContentError(file, path, *why);
        const std::filesystem::path prefab = files_.contentFile(prefabFile);
        if (prefabFile.empty() || !std::filesystem::exists(prefab))
            throw ContentError(file, path, "unknown prefab \"" + prefabFile + "\"");
        return docs_.emplace(prefabFile, ContentLibrary::readJson(prefab, prefabFile)).first->second;
    }

    Runtime& rt_;
    Scene& scene_;
    [[maybe_unused]] ContentLibrary& lib_;
    const AssetService& files_;
    std::vector<std::unique_ptr<Namespace>> spaces_;
    // The namespace resolveObject() searches; null until finish() sets it.
    Namespace* current_ = nullptr;
    std::vector<PendingFill> fills_;
    std::vector<PendingParent> parents_;
    std::map<std::string, json> docs_;
    // Ids of the enclosing prefab uses, each followed by "/"; empty while the scene's own objects
    // are being made.
    std::string prefix_;
    static constexpr int kMaxNesting = 64; // object tree depth within one file
    int nesting_ = 0;
};

} // namespace

// A built prefab kept for reuse. The scene owns the objects, so `root` is valid as long as `scene`
// is.
struct ContentLibrary::Template {
    std::unique_ptr<Scene> scene;
    SceneObject* root = nullptr;
};

// A scene's position in the list is its build index. names_ and helpers_ run in parallel, with one
// flag for each name.
ContentLibrary::ContentLibrary(Runtime& runtime, std::filesystem::path contentRoot)
    : runtime_(runtime), files_(std::move(contentRoot)) {
    const std::string label = "scenes/build.json";
    json doc = readJson(files_.contentFile(label), label);
    checkVersion(doc, label);
    if (!doc.contains("scenes") || !doc["scenes"].is_array())
        throw ContentError(label, "/scenes", "expected an array of scene names");
    std::set<std::string> seen;
    for (std::size_t i = 0; i < doc["scenes"].size(); ++i) {
        const json& n = doc["scenes"][i];
        if (!n.is_string() || n.get<std::string>().empty())
            throw ContentError(label, idx("/scenes", i), "expected a scene name");
        const std::string name = n.get<std::string>();
        // build() puts the name into "scenes/NAME.scene.json", so a separator or ".." could lead
        // to a file outside the scenes folder.
        if (name.find('/') != std::string::npos || name.find("..") != std::string::npos)
            throw ContentError(label, idx("/scenes", i), "a scene name is a plain name, not a path");
        if (!seen.insert(name).second)
            throw ContentError(label, idx("/scenes", i), "scene \"" + name + "\" listed twice");
        names_.push_back(name);
    }
    helpers_.assign(names_.size(), false);
    if (doc.contains("helpers")) {
        if (!doc["helpers"].is_array())
            throw ContentError(label, "/helpers", "expected an array of scene names");
        for (std::size_t i = 0; i < doc["helpers"].size(); ++i) {
            // A value that is not a string and a name that is not listed both end up as end(), so
            // one check covers them. Names are unique, so the distance from begin() is the scene's
            // build index.
            const json& n = doc["helpers"][i];
            const auto at =
                n.is_string() ? std::find(names_.begin(), names_.end(), n.get<std::string>()) : names_.end();
            if (at == names_.end())
                throw ContentError(label, idx("/helpers", i), "expected the name of a scene in /scenes");
            helpers_[static_cast<std::size_t>(at - names_.begin())] = true;
        }
    }
}

// An index outside the list, including -1 as used for prefab templates, gives false and does not
// throw.
bool ContentLibrary::isHelperScene(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < helpers_.size() &&
           helpers_[static_cast<std::size_t>(index)];
}

// Defined here because destroying the map of unique_ptr<Template> needs the complete type, which
// the header only declares.
ContentLibrary::~ContentLibrary() = default;

json ContentLibrary::readJson(const std::filesystem::path& file, const std::string& label) {
    // Binary mode hands the bytes to the parser without newline translation. An empty file opens
    // normally and is then reported as malformed JSON.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(label, "", "cannot read the file (missing or unreadable)");
    std::stringstream text;
    text << in.rdbuf();
    return parseJson(text.str(), label);
}

json ContentLibrary::parseJson(const std::string& text, const std::string& label) {
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        // A syntax error, or a number too large for a double ("1e400").
        std::string what = e.what();
        // nlohmann prefixes "[json.exception.parse_error.101] "; keep the readable part.
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        throw ContentError(label, "", "malformed JSON: " + what);
    }
}

// An index outside the scene list throws. The scene is built for the runtime given to the
// constructor; the argument is not used.
std::unique_ptr<Scene> ContentLibrary::build(Runtime& runtime, int index) {
    if (index < 0 || index >= static_cast<int>(names_.size()))
        throw ContentError("scenes/build.json", "/scenes",
                           "no scene with build index " + std::to_string(index));
    const std::string& name = names_[static_cast<std::size_t>(index)];
    (void)runtime;
    return buildFromFile(files_.contentFile("scenes/" + name + ".scene.json"), name, index);
}

std::unique_ptr<Scene> ContentLibrary::buildFromFile(const std::filesystem::path& file, std::string name,
                                                     int index) {
    // Shortens the name shown in errors by comparing path text, without touching the disk:
    // "content/scenes/intro.scene.json" under the root "content" becomes
    // "scenes/intro.scene.json". A file outside the root keeps its full path.
    std::string label = file.lexically_relative(root()).string();
    if (label.empty() || label.rfind("..", 0) == 0) label = file.string();
    return buildFromJson(readJson(file, label), label, std::move(name), index);
}

// The scene is handed over only after both passes succeed; if one throws, the half-built scene is
// destroyed here. `doc` is not needed once this returns.
std::unique_ptr<Scene> ContentLibrary::buildFromJson(const json& doc, const std::string& label,
                                                     std::string name, int index) {
    auto scene = std::make_unique<Scene>(runtime_, std::move(name), index);
    Builder builder(runtime_, *scene, *this, files_);
    builder.buildDocument(doc, label);
    return scene;
}

// Builds the prefab on first request, in a scene of its own with build index -1, and returns the
// same root afterwards. Entries are not removed from prefabs_, so the reference lasts as long as
// the library.
const SceneObject& ContentLibrary::prefabRoot(const std::string& path) {
    auto it = prefabs_.find(path);
    if (it != prefabs_.end()) return *it->second->root;
    if (path.empty()) throw ContentError(path, "", "no prefab named");
    if (auto why = AssetService::confine(path)) throw ContentError(path, "", *why);
    auto t = std::make_unique<Template>();
    t->scene = std::make_unique<Scene>(runtime_, "prefab:" + path, -1);
    Builder builder(runtime_, *t->scene, *this, files_);
    t->root = builder.buildPrefab(readJson(files_.contentFile(path), path), path);
    // Taken before `t` is moved into the map, which leaves `t` null. The object itself does not
    // move. Storing it last also means that a failed build caches nothing and the next call tries
    // again.
    const SceneObject& root = *t->root;
    prefabs_.emplace(path, std::move(t));
    return root;
}

// Starts from the defaults of ProjectSettings and replaces what the file mentions; a missing file
// gives the defaults alone. It is static, so settings can be read before a library or Runtime
// exists.
ProjectSettings ContentLibrary::loadSettings(const std::filesystem::path& contentRoot) {
    ProjectSettings s;
    const std::string label = "settings.json";
    const std::filesystem::path file = AssetService(contentRoot).contentFile(label);
    if (!std::filesystem::exists(file)) return s;
    json doc = readJson(file, label);
    checkVersion(doc, label);
    // The list replaces the default layers, and a layer's position is its index. At most 32 are
    // allowed, matching the 0 to 31 range applyCommon() accepts. Must come before
    // "ignoreCollisions", which looks names up in this list.
    if (doc.contains("layers")) {
        const json& l = doc["layers"];
        if (!l.is_array() || l.empty() || l.size() > 32)
            throw ContentError(label, "/layers", "expected an array of 1 to 32 layer names");
        s.layers.clear();
        for (std::size_t i = 0; i < l.size(); ++i) {
            if (!l[i].is_string()) throw ContentError(label, idx("/layers", i), "expected a layer name");
            s.layers.push_back(l[i].get<std::string>());
        }
    }
    if (doc.contains("ignoreCollisions")) {
        const json& ic = doc["ignoreCollisions"];
        if (!ic.is_array())
            throw ContentError(label, "/ignoreCollisions", "expected an array of layer-name pairs");
        for (std::size_t i = 0; i < ic.size(); ++i) {
            const json& pair = ic[i];
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                throw ContentError(label, idx("/ignoreCollisions", i), "expected a pair of layer names");
            int a = s.layerIndex(pair[0].get<std::string>()), b = s.layerIndex(pair[1].get<std::string>());
            if (a < 0 || b < 0) throw ContentError(label, idx("/ignoreCollisions", i), "unknown layer name");
            // Pairs listed here are switched off; pairs not mentioned keep their default.
            s.setLayersCollide(a, b, false);
        }
    }
    if (doc.contains("gravity")) {
        const json& g = doc["gravity"];
        if (!g.is_array() || g.size() != 2) throw ContentError(label, "/gravity", "expected [x, y]");
        s.gravity = {number(g[0], 1e4, label, "/gravity/0"), number(g[1], 1e4, label, "/gravity/1")};
    }
    if (doc.contains("fixedStep")) {
        // Written as negated comparisons so that a NaN would fail as well. Both ends of the range
        // are accepted, and zero is not.
        if (!doc["fixedStep"].is_number() || !(doc["fixedStep"].get<double>() >= 1e-4) ||
            !(doc["fixedStep"].get<double>() <= 1.0))
            throw ContentError(label, "/fixedStep", "expected a number of seconds between 0.0001 and 1");
        s.fixedStep = doc["fixedStep"].get<double>();
    }
    if (doc.contains("maxStepsPerFrame")) {
        // Compared as long long before the value is narrowed to int, so a number such as
        // 4294967297 is refused and not wrapped round to 1.
        if (!doc["maxStepsPerFrame"].is_number_integer() || doc["maxStepsPerFrame"].get<long long>() < 1 ||
            doc["maxStepsPerFrame"].get<long long>() > 1000)
            throw ContentError(label, "/maxStepsPerFrame", "expected an integer between 1 and 1000");
        s.maxStepsPerFrame = doc["maxStepsPerFrame"].get<int>();
    }
    if (doc.contains("strings")) {
        const json& st = doc["strings"];
        if (!st.is_object()) throw ContentError(label, "/strings", "expected an object of strings");
        // Entries are appended in key order, since nlohmann::json keeps object members sorted by
        // default, and not in the order they have in the file.
        for (auto& [k, v] : st.items()) {
            if (!v.is_string()) throw ContentError(label, "/strings/" + k, "expected a string");
            s.strings.emplace_back(k, v.get<std::string>());
        }
    }
    return s;
}

} // namespace tw
