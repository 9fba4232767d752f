#pragma once

#include "engine/input/InputValue.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

/// A frame-stamped list of input events, as --input plays and --record writes it:
///
///   {"events": [{"frame": 12, "control": "<Keyboard>/rightArrow", "value": 1},
///               {"frame": 40, "control": "<Mouse>/position", "value": [320, 200]},
///               {"frame": 30, "click": "#playbutton"}, {"frame": 31, "click": [320, 200]}]}
///
/// Frames count from 0, the first update of the run. Control events set a control at the start of their
/// frame; clicks are for the user interface, by object id or at a point in window pixels.
class InputTimeline {
public:
    struct ControlEvent {
        int frame = 0;
        std::string control;
        InputValue value;

        bool operator==(const ControlEvent&) const = default;
    };
    struct Click {
        int frame = 0;
        /// "#id" of the object to click, or empty when `point` is given.
        std::string target;
        std::optional<InputValue> point;

        bool operator==(const Click&) const = default;
    };

    /// Parses a timeline; errors name `source`, the JSON path and the problem.
    static InputTimeline parse(std::string_view text, std::string source);
    /// Reads and parses a file; errors name the file as given.
    static InputTimeline load(const std::filesystem::path& file);

    /// The timeline as JSON text, one event per line, in frame order.
    std::string toJson() const;
    /// Writes toJson() to a file; throws InputError when it cannot.
    void save(const std::filesystem::path& file) const;

    void addControl(int frame, std::string control, InputValue value);
    void addClick(Click click);

    /// In file (or recording) order.
    const std::vector<ControlEvent>& controls() const { return controls_; }
    const std::vector<Click>& clicks() const { return clicks_; }

private:
    std::vector<ControlEvent> controls_;
    std::vector<Click> clicks_;
};

} // namespace tw
