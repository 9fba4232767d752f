/*
 * Turns a skin collection into JSON and back. Reading walks the document from collection to skins,
 * outlines and segments; a small checker validates each value and is handed its path, so the first
 * bad value ends the whole read with an error naming the spot. Texture paths are resolved by a
 * caller-supplied loader during the read. Writing emits the same keys and enum names, so a new
 * field needs its key in the reader's list, a read and a write.
 */
#include "terrain/KelSkinCollectionFile.hpp"

#include "engine/content/ContentError.hpp"
#include "engine/core/FieldCodec.hpp"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace tw {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// A name's position is its enumerator's value: the reader casts the index to the enum and the
// writer indexes by the value. Reordering either table would make stored names load as other
// values.
constexpr const char* kSegmentTypes[] = {"LeftCap", "Main", "RightCap"};
constexpr const char* kSides[] = {"Top", "Bottom", "Left", "Right", "Custom"};

// Walks one JSON document, keeping the path of the value being read for error messages.
struct Reader {
    const std::string& label;
    const KelSkinCollectionFile::TextureLoader& textures;

    // Throws in every case; [[noreturn]] is what lets enumeration() end on a call to it without
    // returning a value.
    [[noreturn]] void fail(const std::string& path, const std::string& problem) const {
        throw ContentError(label, path, problem);
    }
    // Rejects keys outside the list, so a misspelt field is reported instead of silently leaving
    // its default in place.
    void object(const json& j, const std::string& path, std::initializer_list<const char*> keys) const {
        if (!j.is_object()) fail(path, std::string("expected an object, found ") + j.type_name());
        for (auto& [k, v] : j.items()) {
            // Any object may carry a "comment"; it is ignored, and write() does not put it back.
            bool known = k == "comment";
            for (const char* key : keys)
                known |= k == key;
            if (!known) fail(path + "/" + k, "unknown field \"" + k + "\"");
        }
    }
    float number(const json& j, const std::string& path) const {
        if (!j.is_number()) fail(path, std::string("expected a number, found ") + j.type_name());
        // The limit is applied to the double, before the value narrows to float. NaN needs the
        // isfinite() test, since it would pass the limit comparison.
        const double x = j.get<double>();
        if (!std::isfinite(x) || std::fabs(x) > kContentNumberLimit)
            fail(path, "a number must be finite and within +/-" + detail::numberText(kContentNumberLimit) +
                           " (found " + detail::numberText(x) + ")");
        return static_cast<float>(x);
    }
    int integer(const json& j, const std::string& path) const {
        // The type test comes first because get<long long>() on a string would throw the JSON
        // library's own error, without label or path. 3000000000 is refused instead of narrowed,
        // and so is 3.0, which the library holds as a float.
        if (!j.is_number_integer() || j.get<long long>() < std::numeric_limits<int>::min() ||
            j.get<long long>() > std::numeric_limits<int>::max())
            fail(path, "expected a 32-bit integer");
        return j.get<int>();
    }
    std::string text(const json& j, const std::string& path) const {
        if (!j.is_string()) fail(path, std::string("expected a string, found ") + j.type_name());
        return j.get<std::string>();
    }
    const json& array(const json& j, const std::string& path) const {
        if (!j.is_array()) fail(path, std::string("expected an array, found ") + j.type_name());
        return j;
    }
    // Accepts either the number or the name. With kSides, 3 and "Right" both give the value 3,
    // while 5 is out of range. A number such as 3.0 falls through to text() and fails as not being
    // a string.
    template <class E, std::size_t N>
    E enumeration(const json& j, const std::string& path, const char* const (&names)[N]) const {
        if (j.is_number_integer()) {
            const int v = integer(j, path);
            if (v < 0 || v >= static_cast<int>(N)) fail(path, "value " + std::to_string(v) + " out of range");
            return static_cast<E>(v);
        }
        const std::string name = text(j, path);
        for (std::size_t i = 0; i < N; ++i)
            if (name == names[i]) return static_cast<E>(i);
        fail(path, "unknown value \"" + name + "\"");
    }
    std::shared_ptr<const TerrainTexture> texture(const json& j, const std::string& path) const {
        if (j.is_null()) return nullptr;
        return textures(text(j, path), path);
    }
    glm::vec2 vec2(const json& j, const std::string& path) const {
        if (!j.is_array() || j.size() != 2) fail(path, "expected an array of 2 numbers");
        return {number(j[0], path + "/0"), number(j[1], path + "/1")};
    }
    // Each member is optional and stays 0 when absent: {"width": 0.5} gives a rectangle at the
    // origin with height 0.
    AtlasRect rect(const json& j, const std::string& path) const {
        object(j, path, {"x", "y", "width", "height"});
        AtlasRect r;
        if (j.contains("x")) r.x = number(j["x"], path + "/x");
        if (j.contains("y")) r.y = number(j["y"], path + "/y");
        if (j.contains("width")) r.width = number(j["width"], path + "/width");
        if (j.contains("height")) r.height = number(j["height"], path + "/height");
        return r;
    }
};

// at("/Skins", 2) gives "/Skins/2"; repeated use builds paths such as
// "/Skins/2/Outlines/0/Segments/1".
std::string at(const std::string& path, std::size_t i) {
    return path + "/" + std::to_string(i);
}

// The reverse of Reader::enumeration(). A value without a name is written as its number; a
// negative one turns into a huge index, so it takes that branch too instead of reading before the
// table.
template <class E, std::size_t N> ordered_json enumName(E value, const char* const (&names)[N]) {
    const auto i = static_cast<std::size_t>(value);
    return i < N ? ordered_json(names[i]) : ordered_json(static_cast<int>(value));
}

} // namespace

// Field by field, in the classes' own order. Missing fields keep their defaults.
std::shared_ptr<KelSkinCollection> KelSkinCollectionFile::read(const json& doc, const std::string& label,
                                                               const TextureLoader& textures) {
    const Reader r{label, textures};
    r.object(doc, "", {"_version", "_dataPath", "Skins", "CameraOrthoSize", "FakeOrthoSize", "ScreenHeight"});
    // Owned by the shared_ptr from the start, so an exception thrown further down frees the
    // half-filled collection.
    auto c = std::make_shared<KelSkinCollection>();
    // contains() guards each lookup because operator[] on a const json requires the key to exist.
    // The version is stored as read; it is not compared with SkinCollectionActualVersion and
    // selects no other layout.
    if (doc.contains("_version")) c->_version = r.integer(doc["_version"], "/_version");
    if (doc.contains("_dataPath")) c->_dataPath = r.text(doc["_dataPath"], "/_dataPath");
    if (doc.contains("CameraOrthoSize"))
        c->CameraOrthoSize = r.number(doc["CameraOrthoSize"], "/CameraOrthoSize");
    if (doc.contains("FakeOrthoSize")) c->FakeOrthoSize = r.number(doc["FakeOrthoSize"], "/FakeOrthoSize");
    if (doc.contains("ScreenHeight")) c->ScreenHeight = r.integer(doc["ScreenHeight"], "/ScreenHeight");
    // A document without Skins is valid and gives an empty list. The collection's own fields must
    // be read above this line, or such a document would lose them.
    if (!doc.contains("Skins")) return c;
    const json& skins = r.array(doc["Skins"], "/Skins");
    for (std::size_t si = 0; si < skins.size(); ++si) {
        const json& js = skins[si];
        const std::string sp = at("/Skins", si);
        r.object(js, sp,
                 {"_version", "_originalIndex", "Name", "Outlines", "_outlineAtlasTexture", "_texture"});
        Skin skin(js.contains("Name") ? r.text(js["Name"], sp + "/Name") : std::string(), c.get());
        if (js.contains("_version")) skin._version = r.integer(js["_version"], sp + "/_version");
        if (js.contains("_originalIndex"))
            skin._originalIndex = r.integer(js["_originalIndex"], sp + "/_originalIndex");
        if (js.contains("_outlineAtlasTexture"))
            skin._outlineAtlasTexture = r.texture(js["_outlineAtlasTexture"], sp + "/_outlineAtlasTexture");
        if (js.contains("_texture")) skin._texture = r.texture(js["_texture"], sp + "/_texture");
        if (js.contains("Outlines")) {
            const json& outlines = r.array(js["Outlines"], sp + "/Outlines");
            for (std::size_t oi = 0; oi < outlines.size(); ++oi) {
                const json& jo = outlines[oi];
                const std::string op = at(sp + "/Outlines", oi);
                r.object(jo, op,
                         {"_version", "Segments", "Displacement", "CapOffset", "Direction", "Variation",
                          "_originalIndex", "_side"});
                Outline o(&skin);
                if (jo.contains("_version")) o._version = r.integer(jo["_version"], op + "/_version");
                if (jo.contains("Displacement"))
                    o.Displacement = r.number(jo["Displacement"], op + "/Displacement");
                if (jo.contains("CapOffset")) o.CapOffset = r.number(jo["CapOffset"], op + "/CapOffset");
                if (jo.contains("Direction")) o.Direction = r.vec2(jo["Direction"], op + "/Direction");
                if (jo.contains("Variation")) o.Variation = r.number(jo["Variation"], op + "/Variation");
                if (jo.contains("_originalIndex"))
                    o._originalIndex = r.integer(jo["_originalIndex"], op + "/_originalIndex");
                if (jo.contains("_side")) // stored as it stands: Direction and Variation are stored too
                    o._side = r.enumeration<Outline::SideOption>(jo["_side"], op + "/_side", kSides);
                if (jo.contains("Segments")) {
                    const json& segments = r.array(jo["Segments"], op + "/Segments");
                    for (std::size_t gi = 0; gi < segments.size(); ++gi) {
                        const json& jg = segments[gi];
                        const std::string gp = at(op + "/Segments", gi);
                        r.object(jg, gp, {"TextureRect", "Type", "_textureGUID"});
                        auto g = std::make_shared<Segment>();
                        if (jg.contains("TextureRect"))
                            g->TextureRect = r.rect(jg["TextureRect"], gp + "/TextureRect");
                        if (jg.contains("Type"))
                            g->Type =
                                r.enumeration<Segment::SegmentType>(jg["Type"], gp + "/Type", kSegmentTypes);
                        if (jg.contains("_textureGUID"))
                            g->SetTextureGUID(r.text(jg["_textureGUID"], gp + "/_textureGUID"));
                        // Kept as stored, even two of one type: only the setters keep one per type.
                        o.Segments.push_back(std::move(g));
                    }
                }
                skin.Outlines.push_back(std::move(o));
            }
        }
        c->Skins.push_back(std::move(skin));
    }
    return c;
}

// ordered_json keeps insertion order, so the order of these assignments is the order in the
// output. Reading does not depend on it, as fields are looked up by name.
ordered_json KelSkinCollectionFile::write(const KelSkinCollection& c) {
    // Only the texture's path is stored; a missing texture becomes JSON null, which
    // Reader::texture() turns back into a null pointer.
    auto texture = [](const std::shared_ptr<const TerrainTexture>& t) {
        return t ? ordered_json(t->path) : ordered_json();
    };
    ordered_json doc;
    doc["_version"] = c._version;
    doc["_dataPath"] = c._dataPath;
    // Made an array explicitly: a default-constructed value is null, so a collection without skins
    // would be written as null, which Reader::array() refuses.
    ordered_json skins = ordered_json::array();
    for (const Skin& s : c.Skins) {
        ordered_json js;
        js["_version"] = s._version;
        js["_originalIndex"] = s._originalIndex;
        js["Name"] = s.Name;
        ordered_json outlines = ordered_json::array();
        for (const Outline& o : s.Outlines) {
            ordered_json jo;
            jo["_version"] = o._version;
            ordered_json segments = ordered_json::array();
            for (const auto& g : o.Segments) {
                // Null entries are dropped, so the segments after one move up a position in the
                // output.
                if (!g) continue;
                ordered_json jg;
                // Pairs of a string and a value make the library build an object. The floats widen
                // to double, so 0.1f is stored as 0.10000000149011612 and narrows back to the same
                // float on reading.
                jg["TextureRect"] = {{"x", g->TextureRect.x},
                                     {"y", g->TextureRect.y},
                                     {"width", g->TextureRect.width},
                                     {"height", g->TextureRect.height}};
                jg["Type"] = enumName(g->Type, kSegmentTypes);
                jg["_textureGUID"] = g->TextureGUID();
                segments.push_back(std::move(jg));
            }
            jo["Segments"] = std::move(segments);
            jo["Displacement"] = o.Displacement;
            jo["CapOffset"] = o.CapOffset;
            // Two plain numbers make an array rather than an object, which is the form
            // Reader::vec2() expects.
            jo["Direction"] = {o.Direction.x, o.Direction.y};
            jo["Variation"] = o.Variation;
            jo["_originalIndex"] = o._originalIndex;
            jo["_side"] = enumName(o._side, kSides);
            outlines.push_back(std::move(jo));
        }
        js["Outlines"] = std::move(outlines);
        js["_outlineAtlasTexture"] = texture(s._outlineAtlasTexture);
        js["_texture"] = texture(s._texture);
        skins.push_back(std::move(js));
    }
    doc["Skins"] = std::move(skins);
    doc["CameraOrthoSize"] = c.CameraOrthoSize;
    doc["FakeOrthoSize"] = c.FakeOrthoSize;
    doc["ScreenHeight"] = c.ScreenHeight;
    return doc;
}

} // namespace tw
