/*
 * Turns the argument list into a CommandLine in one pass from left to right, then checks which
 * options may stand together. Small lambdas share the loop index and the text after "=", so both
 * spellings of a value take the same path through the option chain. A bad argument ends parsing at
 * once with UsageError, so a caller never receives a half-filled result. The values are only
 * checked for form here: files, folders and scene names are not looked up.
 */
#include "app/CommandLine.hpp"

#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

namespace tw {

namespace {
// from_chars must succeed and stop at the very end of the text, so "12x", "+5", " 5" and the empty
// string are refused. A number too large for long long comes back as an error code and gets the
// same message.
long long toInteger(const std::string& opt, const std::string& v, long long min) {
    long long x = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
    if (ec != std::errc() || p != v.data() + v.size() || x < min)
        throw UsageError(opt + " expects an integer >= " + std::to_string(min) + ", got \"" + v + "\"");
    return x;
}
// stod skips leading blanks and stops at the first character it cannot use, so the count of used
// characters is compared with the length: "5s" uses one of two and fails. It also reads "inf" and
// "nan", which isfinite turns away.
double toSeconds(const std::string& opt, const std::string& v) {
    try {
        std::size_t used = 0;
        double x = std::stod(v, &used);
        if (used == v.size() && std::isfinite(x) && x >= 0) return x;
    } catch (...) {
    }
    // Reached both when a check above fails and when stod throws (no number, or out of range as
    // with "1e999"), so the caller sees one kind of error.
    throw UsageError(opt + " expects a number of seconds >= 0, got \"" + v + "\"");
}
} // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine c;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // "--option=value" is the same as "--option value".
        std::string a = args[i];
        // Set only for the "=" form. An empty value, as in "--scene=", is still a value and does
        // not make the parser take the next argument.
        std::optional<std::string> inlineValue;
        // Only the first "=" splits, so "--set-save=coins=5" becomes the option "--set-save" with
        // the value "coins=5". Short options are not split: "-h=1" ends up as an unknown argument.
        if (a.rfind("--", 0) == 0)
            if (auto eq = a.find('='); eq != std::string::npos) {
                inlineValue = a.substr(eq + 1);
                a.resize(eq);
            }
        // Fetches the option's value and, in the two-argument form, moves the shared index past it
        // so that the loop does not read it as an option. Call it once per option. The returned
        // reference points into args or into inlineValue, which lasts until the end of this pass
        // of the loop. A negative number such as "-5" gets through here and is judged by the
        // option's own check.
        auto value = [&]() -> const std::string& {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            const std::string& v = args[++i];
            // "--scene --print-save" is a forgotten scene name, not a scene called "--print-save".
            if (v.rfind("--", 0) == 0 || v == "-h" || v == "-v")
                throw UsageError(a + " needs a value, got the option \"" + v + "\"");
            return v;
        };
        // Refuses "--headless=no", which would otherwise switch the option on.
        auto flag = [&](bool& target) {
            if (inlineValue) throw UsageError(a + " takes no value");
            target = true;
        };
        // Repeating the same switch is harmless; the opposite one is an error in either order.
        // With neither given, the optional stays empty, which is different from an explicit
        // --windowed.
        auto screenMode = [&](bool full) {
            if (inlineValue) throw UsageError(a + " takes no value");
            if (c.fullscreen && *c.fullscreen != full)
                throw UsageError("--fullscreen and --windowed cannot be combined");
            c.fullscreen = full;
        };
        if (a == "--scene")
            c.scene = value();
        else if (a == "--fullscreen")
            screenMode(true);
        else if (a == "--windowed")
            screenMode(false);
        else if (a == "--size") {
            // For "1280x720" the "x" is at 4: the first number must end exactly there and the
            // second exactly at the end of the text. "1280x720x2" stops at the second "x" and is
            // refused.
            const std::string& v = value();
            const auto x = v.find('x');
            long long w = 0, h = 0;
            if (x != std::string::npos) {
                auto [pw, ew] = std::from_chars(v.data(), v.data() + x, w);
                auto [ph, eh] = std::from_chars(v.data() + x + 1, v.data() + v.size(), h);
                if (ew != std::errc() || eh != std::errc() || pw != v.data() + x || ph != v.data() + v.size())
                    w = h = 0;
            }
            // A missing "x" or a malformed number leaves 0 in both, so this range check reports
            // those cases too. It also makes the casts to int below lossless.
            if (w < 64 || h < 64 || w > 16384 || h > 16384)
                throw UsageError("--size expects WIDTHxHEIGHT in pixels (64 to 16384), got \"" + v + "\"");
            c.windowSize = std::pair<int, int>(static_cast<int>(w), static_cast<int>(h));
        } else if (a == "--headless")
            flag(c.headless);
        else if (a == "--frames")
            c.frames = toInteger(a, value(), 0);
        else if (a == "--seconds")
            c.seconds = toSeconds(a, value());
        else if (a == "--input")
            c.inputFile = value();
        else if (a == "--record")
            c.recordFile = value();
        else if (a == "--trace")
            c.traceFile = value();
        else if (a == "--trace-visibility")
            flag(c.traceVisibility);
        else if (a == "--watch")
            c.watchTags.push_back(value());
        else if (a == "--save-db")
            c.saveDb = value();
        else if (a == "--set-save") {
            // Split at the first "=", so a key cannot contain one: "a=b=3" has the key "a" and the
            // value "b=3", which is no integer.
            const std::string& kv = value();
            auto eq = kv.find('=');
            if (eq == std::string::npos || eq == 0)
                throw UsageError("--set-save expects KEY=VALUE, got \"" + kv + "\"");
            // toInteger only knows a lower bound, so the upper end of the int range is checked
            // separately before the cast. The key is put into the option name to make the error
            // message point at the right pair.
            long long v = toInteger("--set-save " + kv.substr(0, eq), kv.substr(eq + 1), INT_MIN);
            if (v > INT_MAX) throw UsageError("--set-save value out of the 32-bit range: \"" + kv + "\"");
            c.setSave.emplace_back(kv.substr(0, eq), static_cast<int>(v));
        } else if (a == "--print-save")
            flag(c.printSave);
        else if (a == "--screenshot")
            c.screenshot = value();
        else if (a == "--at-frame")
            c.atFrame = toInteger(a, value(), 0);
        else if (a == "--content")
            c.contentDir = value();
        else if (a == "--ads") {
            const std::string& mode = value();
            if (mode != "placeholder" && mode != "none")
                throw UsageError("--ads expects \"placeholder\" or \"none\", got \"" + mode +
                                 "\": no advertising network is ever contacted");
            c.ads = mode;
        } else if (a == "--edit")
            c.edit = value();
        else if (a == "--edit-save")
            c.editSave = value();
        else if (a == "--list-scenes")
            flag(c.listScenes);
        else if (a == "--version" || a == "-v")
            flag(c.version);
        else if (a == "--help" || a == "-h")
            flag(c.help);
        else
            throw UsageError("unknown argument \"" + args[i] + "\" (see --help)");
    }
    // These checks wait until all arguments are read, so the order of options does not matter.
    // They ask whether an optional was given, not what it holds: "--frames 0" still clashes with
    // --seconds.
    if (c.frames && c.seconds) throw UsageError("--frames and --seconds cannot be combined");
    if (c.traceVisibility && !c.traceFile) throw UsageError("--trace-visibility needs --trace FILE");
    if (c.atFrame && !c.screenshot) throw UsageError("--at-frame needs --screenshot FILE");
    // Tests that either screen switch was given, so --windowed clashes with --headless as well;
    // the value inside only picks the name for the message.
    if (c.headless && c.fullscreen)
        throw UsageError(std::string(*c.fullscreen ? "--fullscreen" : "--windowed") +
                         " and --headless cannot be combined");
    if (c.headless && c.screenshot) throw UsageError("--screenshot and --headless cannot be combined");
    if (c.headless && c.windowSize) throw UsageError("--size and --headless cannot be combined");
    if (c.edit && c.scene) throw UsageError("--edit SCENE and --scene cannot be combined");
    if (c.editSave && !c.edit) throw UsageError("--edit-save needs --edit SCENE");
    return c;
}

// The adjacent literals join into one constant string, so the pointer stays valid for the whole
// program. The list is not derived from parse(): a new option has to be added in both places.
const char* CommandLine::usage() {
    return "usage: tumblewick [OPTION]...    (--option=value works as well as --option value)\n"
           "  --scene NAME         start in this scene of the scene list (default: the first)\n"
           "  --fullscreen         open the window in desktop fullscreen (F11 switches)\n"
           "  --windowed           open the window as a window\n"
           "  --size WxH           the window's size in pixels (default 1280x720)\n"
           "  --headless           no window; frames advance by exactly 1/60 s\n"
           "  --frames N           stop after N frames\n"
           "  --seconds S          stop after S seconds of game time\n"
           "  --input FILE         play a scripted input timeline\n"
           "  --record FILE        write the session's input as a timeline\n"
           "  --trace FILE         write the event trace (JSON Lines)\n"
           "  --trace-visibility   with --trace, an event whenever an object with a content id is shown or "
           "hidden\n"
           "  --watch TAG          add a pose event per fixed step for objects with this tag\n"
           "  --save-db FILE       SaveStore file (default: $XDG_DATA_HOME/tumblewick/save.db)\n"
           "  --set-save KEY=V     write a saved key before the first scene starts\n"
           "  --print-save         print every saved key as one JSON object at exit\n"
           "  --screenshot FILE    write a PNG of the frame given by --at-frame, then exit\n"
           "  --at-frame N         the frame --screenshot shows (default 1)\n"
           "  --content DIR        read content from this folder\n"
           "  --ads MODE           \"placeholder\" draws placeholder advertisements; \"none\" (default) "
           "draws none\n"
           "  --edit SCENE         open the scene in the level editor (F2 opens it in a running game)\n"
           "  --edit-save FILE     where the editor saves the scene (default: the scene's own file)\n"
           "  --list-scenes        print the scene list and exit\n"
           "  -v, --version        print the version and exit\n"
           "  -h, --help           print this help and exit\n";
}

} // namespace tw
