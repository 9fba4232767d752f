#include "app/CommandLine.hpp"

#include <charconv>
#include <climits>
#include <cmath>

namespace tw {

namespace {
long long toInteger(const std::string& opt, const std::string& v, long long min) {
    long long x = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
    if (ec != std::errc() || p != v.data() + v.size() || x < min)
        throw UsageError(opt + " expects an integer >= " + std::to_string(min) + ", got \"" + v + "\"");
    return x;
}
double toSeconds(const std::string& opt, const std::string& v) {
    try {
        std::size_t used = 0;
        double x = std::stod(v, &used);
        if (used == v.size() && std::isfinite(x) && x >= 0) return x;
    } catch (...) {
    }
    throw UsageError(opt + " expects a number of seconds >= 0, got \"" + v + "\"");
}
} // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& args) {
    CommandLine c;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(a + " needs a value");
            return args[++i];
        };
        if (a == "--scene")
            c.scene = value();
        else if (a == "--fullscreen")
            c.fullscreen = true;
        else if (a == "--windowed")
            c.fullscreen = false;
        else if (a == "--headless")
            c.headless = true;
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
            c.traceVisibility = true;
        else if (a == "--watch")
            c.watchTags.push_back(value());
        else if (a == "--save-db")
            c.saveDb = value();
        else if (a == "--set-save") {
            const std::string& kv = value();
            auto eq = kv.find('=');
            if (eq == std::string::npos || eq == 0)
                throw UsageError("--set-save expects KEY=VALUE, got \"" + kv + "\"");
            long long v = toInteger("--set-save " + kv.substr(0, eq), kv.substr(eq + 1), INT_MIN);
            if (v > INT_MAX) throw UsageError("--set-save value out of the 32-bit range: \"" + kv + "\"");
            c.setSave.emplace_back(kv.substr(0, eq), static_cast<int>(v));
        } else if (a == "--print-save")
            c.printSave = true;
        else if (a == "--screenshot")
            c.screenshot = value();
        else if (a == "--at-frame")
            c.atFrame = toInteger(a, value(), 0);
        else if (a == "--content")
            c.contentDir = value();
        else if (a == "--ads")
            c.ads = value();
        else if (a == "--list-scenes")
            c.listScenes = true;
        else if (a == "--version")
            c.version = true;
        else if (a == "--help" || a == "-h")
            c.help = true;
        else
            throw UsageError("unknown argument \"" + a + "\" (see --help)");
    }
    if (c.frames && c.seconds) throw UsageError("--frames and --seconds cannot be combined");
    if (c.traceVisibility && !c.traceFile) throw UsageError("--trace-visibility needs --trace FILE");
    if (c.atFrame && !c.screenshot) throw UsageError("--at-frame needs --screenshot FILE");
    return c;
}

const char* CommandLine::usage() {
    return "usage: tumblewick [--scene NAME] [--fullscreen|--windowed] [--headless]\n"
           "                  [--frames N | --seconds S] [--input FILE] [--record FILE]\n"
           "                  [--trace FILE [--trace-visibility]] [--watch TAG]... [--save-db FILE]\n"
           "                  [--set-save KEY=VALUE]...\n"
           "                  [--print-save] [--screenshot FILE --at-frame N] [--content DIR]\n"
           "                  [--list-scenes] [--version] [--help]\n"
           "\n"
           "  --scene NAME        start in this scene of the scene list (default: the first)\n"
           "  --headless          no window; frames advance by exactly 1/60 s\n"
           "  --frames N          stop after N frames; --seconds S after S seconds of game time\n"
           "  --input FILE        play a scripted input timeline; --record FILE writes one\n"
           "  --trace FILE        write the event trace (JSON Lines)\n"
           "  --trace-visibility  add an event whenever an object with a content id is shown or hidden\n"
           "  --watch TAG         add a pose event per fixed step for objects with this tag\n"
           "  --save-db FILE      SaveStore file (default: $XDG_DATA_HOME/tumblewick/save.db)\n"
           "  --set-save KEY=V    write a saved key before the first scene starts\n"
           "  --print-save        print every saved key as one JSON object at exit\n"
           "  --list-scenes       print the scene list and exit\n";
}

} // namespace tw
