#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"

namespace tw {

/// The first checkpoint flag: touching it saves the stars and checkpoint 1; after a death the
/// reloaded level puts the ball back at "T1" with the stars saved there.
/// Its five frame objects wave in a loop, one every 0.05 s, once it has been reached.
class myflag : public Component {
public:
    Ref<SceneObject> f1, f2, f3, f4, f5;

    static void describe(Fields<myflag>& f);
    void onStart() override;
    void onTriggerEnter(Collider2D& other) override;

    /// Starts a further instance of the frame loop.
    void flaging1();

    Sequence DelaySomething123();
    Sequence DelaySomething1();
    Sequence DelaySomething77();
    Sequence DelaySomething8();

private:
    bool fristtime = false; // armed: a touch counts only while set
};

} // namespace tw
