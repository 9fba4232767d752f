#pragma once

#include "engine/audio/AudioClipRef.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Sequence.hpp"

namespace tw {

/// Gives a world its own music. The in-level music object survives every scene load, so without
/// this the first world's tune would play through the whole game. Placed in a level, it waits a
/// frame (by then the scene's own music copy has either removed itself or become the survivor)
/// and switches the surviving music to `clip` if it plays something else.
class WorldMusic : public Component {
public:
    AudioClipRef clip;

    static void describe(Fields<WorldMusic>& f);
    void onStart() override;

private:
    Sequence settle();
};

} // namespace tw
