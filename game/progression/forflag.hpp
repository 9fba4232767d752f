#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

namespace tw {

/// A decorative waving flag: five frame objects shown one at a time, 0.1 s each, for as long as the
/// scene runs.
class forflag : public Component {
public:
    Ref<SceneObject> o1, o2, o3, o4, o5;

    static void describe(Fields<forflag>& f);
    void onStart() override;

    Sequence DelaySomething1();
    Sequence DelaySomething2();
    Sequence DelaySomething3();
    Sequence DelaySomething4();
    Sequence DelaySomething5();

private:
    /// Shows frame `shown` (1..5) and hides the other four; false when a frame is missing.
    bool showOnly(int shown);
};

} // namespace tw
