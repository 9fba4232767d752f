/*
 * Provides the component that the core tests use to observe call order. Each hook appends its
 * label and call name to one journal, which a test then compares with the expected sequence. The
 * journal outlives the runtimes and is shared by all recorders, so a test must clear it before the
 * part it wants to check.
 */
#pragma once

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Runtime.hpp"

#include <string>
#include <vector>

namespace tw::test {

/// Writes every call it gets into a shared journal as "label:call".
class Recorder : public Component {
public:
    std::string label;
    int number = 0;
    float speed = 1.5f;
    Ref<SceneObject> buddy;
    Ref<Recorder> peer;
    std::vector<int> list;

    static std::vector<std::string>& journal() {
        static std::vector<std::string> j;
        return j;
    }
    // Copying and calls by name are tested through this list, so a new member that such tests need
    // must be added here too.
    static void describe(Fields<Recorder>& f) {
        f.field("label", &Recorder::label)
            .field("number", &Recorder::number)
            .field("speed", &Recorder::speed)
            .field("buddy", &Recorder::buddy)
            .field("peer", &Recorder::peer)
            .field("list", &Recorder::list)
            .operation("Ping", &Recorder::Ping);
    }
    void Ping() { note("Ping"); }
    void note(const std::string& call) { journal().push_back(label + ":" + call); }

    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onStart() override { note("start"); }
    void onFrame() override { note("frame"); }
    void onFixedStep() override { note("step"); }
    void onRemove() override { note("remove"); }
};

inline Recorder& addRecorder(SceneObject& o, std::string label) {
    auto& r = o.addComponent<Recorder>();
    r.label = std::move(label);
    return r;
}

} // namespace tw::test
