/*
 * Loads a scene's JSON while remembering where each object stands in the text, so that saving can
 * copy unchanged objects verbatim. parse() lets the JSON library check the text, then walks it
 * with Scanner to record the spans in originals_. Edits touch entries_ and origins_, which run in
 * parallel and must change together, while originals_ and text_ stay as loaded. text() compares
 * each entry with its original to choose between the old text and a fresh line, and save() writes
 * that result through a temporary file.
 */
#include "editor/SceneDocument.hpp"

#include "engine/content/ContentError.hpp"

#include <cmath>
#include <fstream>
#include <sstream>

namespace tw {

namespace {

// A small scanner over JSON text that finds where values begin and end; the text has been parsed
// already, so it only needs to skip strings and match brackets.
struct Scanner {
    // A reference to the scanned text, which must stay alive and unchanged while the scanner is in
    // use.
    const std::string& s;
    std::size_t i = 0;

    void space() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t'))
            ++i;
    }
    void string() {
        ++i; // the opening quote
        while (i < s.size() && s[i] != '"')
            i += s[i] == '\\' ? 2 : 1;
        ++i;
    }
    // Skips one value; returns its end.
    std::size_t value() {
        space();
        if (i >= s.size()) return i;
        if (s[i] == '"') {
            string();
            return i;
        }
        if (s[i] == '{' || s[i] == '[') {
            int depth = 0;
            do {
                // Strings are skipped whole, so brackets inside them do not count towards the
                // depth. For {"a":[1]} the depth goes 1, 2, 1, 0 and the scan ends at 9, just past
                // the last brace.
                if (s[i] == '"') {
                    string();
                    continue;
                }
                if (s[i] == '{' || s[i] == '[') ++depth;
                if (s[i] == '}' || s[i] == ']') --depth;
                ++i;
            } while (i < s.size() && depth > 0);
            return i;
        }
        // Numbers, true, false and null have no closing mark, so they end at the next comma,
        // bracket or whitespace.
        while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ']' && s[i] != ' ' && s[i] != '\n' &&
               s[i] != '\r' && s[i] != '\t')
            ++i;
        return i;
    }
    std::string key() {
        const std::size_t from = i;
        string();
        // Parsing the quoted text decodes its escapes, so a key written with escapes still
        // compares equal to its plain form.
        return nlohmann::json::parse(s.substr(from, i - from)).get<std::string>();
    }
};

void writeValue(const SceneDocument::Json& v, std::string& out) {
    if (v.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first) out += ", ";
            first = false;
            // Dumping the key as a JSON string adds the quotes and escapes it needs.
            out += SceneDocument::Json(it.key()).dump();
            out += ": ";
            writeValue(it.value(), out);
        }
        out += '}';
    } else if (v.is_array()) {
        out += '[';
        for (std::size_t k = 0; k < v.size(); ++k) {
            if (k) out += ", ";
            writeValue(v[k], out);
        }
        out += ']';
    } else {
        out += v.dump();
    }
}

} // namespace

SceneDocument SceneDocument::load(const std::filesystem::path& file) {
    // Binary mode keeps line endings untouched, so they can be written back as they were.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file.string(), "", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

SceneDocument SceneDocument::parse(std::string text, std::string label) {
    SceneDocument d;
    d.text_ = std::move(text);
    d.label_ = std::move(label);
    Json doc;
    try {
        doc = Json::parse(d.text_);
    } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(d.label_, "", std::string("not valid JSON: ") + e.what());
    }
    if (!doc.is_object()) throw ContentError(d.label_, "", "a scene file holds one JSON object");
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array())
        throw ContentError(d.label_, "/objects", "expected an array of objects");

    // Where the objects list and each of its entries stand in the text.
    Scanner sc{d.text_};
    sc.space();
    ++sc.i; // "{"
    bool found = false;
    while (sc.i < d.text_.size() && !found) {
        sc.space();
        if (d.text_[sc.i] == '}') break;
        if (d.text_[sc.i] == ',') {
            ++sc.i;
            continue;
        }
        const std::string key = sc.key();
        sc.space();
        ++sc.i; // ":"
        sc.space();
        if (key != "objects") {
            // Skipping the whole value keeps an "objects" key nested deeper in the file from being
            // taken for the top-level list.
            sc.value();
            continue;
        }
        found = true;
        ++sc.i; // "["
        d.listBegin_ = sc.i;
        // The parser has already counted the entries, so the scan just has to find each one's
        // bounds; an empty list skips the loop.
        for (std::size_t k = 0; k < objects->size(); ++k) {
            sc.space();
            if (d.text_[sc.i] == ',') {
                ++sc.i;
                sc.space();
            }
            Original o;
            o.begin = sc.i;
            o.end = sc.value();
            o.value = (*objects)[k];
            d.originals_.push_back(std::move(o));
        }
        sc.space();
        d.listEnd_ = sc.i;
    }
    // A duplicated "objects" key or odd text: the scan cannot be trusted, so nothing is kept as text.
    if (!found || d.listEnd_ >= d.text_.size() || d.text_[d.listEnd_] != ']')
        throw ContentError(d.label_, "/objects", "the list could not be located in the text");
    // The gap between the first two objects becomes the separator between all entries when the
    // file is written. With fewer than two the default stays.
    if (d.originals_.size() >= 2)
        d.separator_ = d.text_.substr(d.originals_[0].end, d.originals_[1].begin - d.originals_[0].end);
    for (std::size_t k = 0; k < d.originals_.size(); ++k) {
        d.entries_.push_back(d.originals_[k].value);
        d.origins_.push_back(static_cast<int>(k));
    }
    // Done after the entries are copied, because erasing the list invalidates the objects
    // iterator.
    doc.erase("objects");
    d.head_ = std::move(doc);
    return d;
}

std::size_t SceneDocument::append(Json entry) {
    entries_.push_back(std::move(entry));
    // -1 marks an entry without original text, so text() writes it fresh.
    origins_.push_back(-1);
    return entries_.size() - 1;
}

// Both vectors lose the same index, and later entries move down by one. The original's text is
// kept, so restoring an earlier state can bring it back verbatim.
void SceneDocument::erase(std::size_t i) {
    entries_.erase(entries_.begin() + static_cast<long>(i));
    origins_.erase(origins_.begin() + static_cast<long>(i));
}

void SceneDocument::restore(State s) {
    entries_ = std::move(s.entries);
    origins_ = std::move(s.origins);
}

nlohmann::json SceneDocument::toJson() const {
    // Going through text converts the order-keeping JSON type to the plain one.
    nlohmann::json doc = nlohmann::json::parse(head_.dump());
    nlohmann::json list = nlohmann::json::array();
    for (const auto& e : entries_)
        list.push_back(nlohmann::json::parse(e.dump()));
    doc["objects"] = std::move(list);
    return doc;
}

std::string SceneDocument::writeLine(const Json& value) {
    std::string out;
    writeValue(value, out);
    return out;
}

SceneDocument::Json SceneDocument::number(double v) {
    const double r = std::round(v * 1000.0) / 1000.0;
    // Whole values become integers, so 2.0 is written as 2 and -0.0001 as 0. Larger values stay
    // floating point, well clear of the integer type's range.
    if (r == std::floor(r) && std::abs(r) < 1e9) return Json(static_cast<long long>(r));
    return Json(r);
}

// If a file held A and B, and A was erased and N appended, the origins are 1 and -1: the result is
// the lead, B's old text, the separator, N on one line and the trail.
std::string SceneDocument::text() const {
    std::string out = text_.substr(0, listBegin_);
    // The space before the first object and after the last, as the file had them.
    std::string lead = "\n    ", trail = "\n  ";
    if (!originals_.empty()) {
        lead = text_.substr(listBegin_, originals_.front().begin - listBegin_);
        trail = text_.substr(originals_.back().end, listEnd_ - originals_.back().end);
    }
    if (!entries_.empty()) out += lead;
    for (std::size_t k = 0; k < entries_.size(); ++k) {
        if (k) out += separator_;
        const int o = origins_[k];
        // Compared by value, so an object edited and then set back gets its old text again.
        if (o >= 0 && entries_[k] == originals_[static_cast<std::size_t>(o)].value)
            out += text_.substr(originals_[static_cast<std::size_t>(o)].begin,
                                originals_[static_cast<std::size_t>(o)].end -
                                    originals_[static_cast<std::size_t>(o)].begin);
        else
            out += writeLine(entries_[k]);
    }
    if (!entries_.empty()) out += trail;
    out += text_.substr(listEnd_);
    return out;
}

void SceneDocument::save(const std::filesystem::path& file) const {
    // The temporary file sits beside the target, so the rename stays within one directory.
    const std::filesystem::path temp = file.string() + ".saving";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw ContentError(file.string(), "", "cannot be written");
        out << text();
        // Flushing before the check brings out errors that buffering would hide until the stream
        // closes. The block then closes the file before the rename.
        out.flush();
        if (!out) throw ContentError(file.string(), "", "writing failed");
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw ContentError(file.string(), "", "cannot be replaced: " + ec.message());
    }
}

} // namespace tw
