/*
 * Converts between JSON text and two lists, one of control events and one of clicks. Parsing
 * checks each event completely before adding it, and the first problem throws, so a caller gets
 * either a whole timeline or none. Writing merges both lists again by frame. Events added directly
 * through addControl() and addClick() skip the checks that parsing makes.
 */
#include "engine/input/InputTimeline.hpp"

#include "engine/input/ControlPath.hpp"
#include "engine/input/InputError.hpp"
#include "engine/input/JsonReader.hpp"
#include "engine/input/KeyboardKeys.hpp"

#include <algorithm>
#include <fstream>

namespace tw {

namespace {

using nlohmann::json;

InputValue readPoint(const JsonReader& reader, const json& value, const std::string& pointer) {
    if (!value.is_array() || value.size() != 2) reader.fail(pointer, "expected [x, y]");
    return {reader.number(value[0], JsonReader::child(pointer, std::size_t{0})),
            reader.number(value[1], JsonReader::child(pointer, std::size_t{1}))};
}

void checkControl(const JsonReader& reader, const std::string& control, const std::string& pointer) {
    const std::string_view device = controlpath::deviceOf(control);
    // The second condition refuses a path with nothing after the device: "<Keyboard>/" has 11
    // characters, the device 10, and 10 + 1 >= 11.
    if (!controlpath::isKnownDevice(device) || device.size() + 1 >= control.size())
        reader.fail(pointer, "expected a control path such as \"<Keyboard>/space\", not \"" + control + "\"");
    // Only keyboard and joystick controls are checked by name; for other known devices it is
    // enough that something follows the device.
    if (device == "<Keyboard>" && !keyboard::isKey(std::string_view(control).substr(device.size() + 1)))
        reader.fail(pointer, "unknown key in \"" + control + "\"");
    if (device == "<Joystick>" &&
        !controlpath::isJoystickControl(std::string_view(control).substr(device.size() + 1)))
        reader.fail(pointer, "unknown joystick control in \"" + control + "\"");
}

using ordered = nlohmann::ordered_json;

// A 2D value whose y is 0 is written as a plain number too. Nothing is lost, since [320, 0] and
// 320 read back as the same InputValue.
ordered valueJson(InputValue value) {
    return value.y == 0.0f ? ordered(value.x) : ordered::array({value.x, value.y});
}

} // namespace

InputTimeline InputTimeline::parse(std::string_view text, std::string source) {
    const JsonReader reader(std::move(source));
    const json document = reader.parse(text);
    reader.object(document, "");
    // The key is required, so a document without "events" is an error, while an empty array gives
    // an empty timeline.
    const json& events = reader.array(document, "", "events", true);

    InputTimeline timeline;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const std::string at = JsonReader::child("/events", i);
        const json& event = reader.object(events[i], at);
        const int frame = reader.count(event, at, "frame");
        const bool isControl = event.contains("control");
        const bool isClick = event.contains("click");
        // Equal flags mean that the event has both keys or neither. Past this check exactly one is
        // present, which the lookup of "click" below relies on: indexing a const JSON object needs
        // an existing key.
        if (isControl == isClick) reader.fail(at, "expected either \"control\" or \"click\"");

        if (isControl) {
            std::string control = reader.string(event, at, "control");
            checkControl(reader, control, JsonReader::child(at, "control"));
            auto value = event.find("value");
            if (value == event.end()) reader.fail(at, "missing \"value\"");
            const std::string valueAt = JsonReader::child(at, "value");
            // An array is read as a 2D point and anything else must be a number, so true or "1" is
            // refused.
            timeline.addControl(frame, std::move(control),
                                value->is_array() ? readPoint(reader, *value, valueAt)
                                                  : InputValue(reader.number(*value, valueAt)));
            continue;
        }
        const json& click = event["click"];
        const std::string clickAt = JsonReader::child(at, "click");
        if (click.is_string()) {
            std::string target = click.get<std::string>();
            // A lone "#" is refused as well, because an id needs at least one character after it.
            if (target.size() < 2 || target.front() != '#')
                reader.fail(clickAt, "expected \"#id\" or [x, y]");
            timeline.addClick({frame, std::move(target), std::nullopt});
        } else if (click.is_array()) {
            // The empty target marks a click by position; the point is set only in this case.
            timeline.addClick({frame, "", readPoint(reader, click, clickAt)});
        } else {
            reader.fail(clickAt, "expected \"#id\" or [x, y]");
        }
    }
    return timeline;
}

InputTimeline InputTimeline::load(const std::filesystem::path& file) {
    return parse(JsonReader::readFile(file), file.string());
}

std::string InputTimeline::toJson() const {
    // Each entry carries its frame beside the JSON, so sorting need not look into the objects. The
    // ordered JSON type keeps the keys in the order given here instead of sorting them by name.
    std::vector<std::pair<int, ordered>> entries;
    for (const ControlEvent& event : controls_)
        entries.emplace_back(
            event.frame,
            ordered{{"frame", event.frame}, {"control", event.control}, {"value", valueJson(event.value)}});
    for (const Click& click : clicks_)
        entries.emplace_back(click.frame,
                             ordered{{"frame", click.frame},
                                     {"click", click.point ? ordered::array({click.point->x, click.point->y})
                                                           : ordered(click.target)}});
    // The sort has to be stable: events of one frame keep their recorded order, and successive
    // values of one control must not swap. Controls were collected first, so within a frame they
    // come before the clicks.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    std::string text = "{\"events\": [";
    // The comma goes before every entry except the first, so none trails after the last one, which
    // JSON would not accept.
    for (std::size_t i = 0; i < entries.size(); ++i)
        text += (i ? ",\n  " : "\n  ") + entries[i].second.dump();
    text += entries.empty() ? "]}\n" : "\n]}\n";
    return text;
}

void InputTimeline::save(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << toJson();
    // Closing flushes the buffered text, so the check below also catches a write that fails only
    // at that point, such as on a full disk.
    out.close();
    if (!out) throw InputError(file.string() + ": cannot be written");
}

void InputTimeline::addControl(int frame, std::string control, InputValue value) {
    controls_.push_back({frame, std::move(control), value});
}

void InputTimeline::addClick(Click click) {
    clicks_.push_back(std::move(click));
}

} // namespace tw
