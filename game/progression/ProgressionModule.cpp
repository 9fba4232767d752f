/*
 * Ties the progression component classes to text names in the registry of the runtime it is given,
 * and keeps no state of its own.
 */
#include "game/progression/ProgressionModule.hpp"

#include "engine/core/Runtime.hpp"
#include "game/progression/EndOfWorld.hpp"
#include "game/progression/LaterLevels.hpp"
#include "game/progression/WorldMusic.hpp"
#include "game/progression/camdisable.hpp"
#include "game/progression/dodestroyonload.hpp"
#include "game/progression/fadecontrollerscript.hpp"
#include "game/progression/firebaseintiation.hpp"
#include "game/progression/forflag.hpp"
#include "game/progression/menumanger.hpp"
#include "game/progression/myflag.hpp"
#include "game/progression/myflag1.hpp"
#include "game/progression/mylevelcontrol.hpp"
#include "game/progression/spcontroller.hpp"

namespace tw {

// In each call the template argument picks the class and the string is the name it is registered
// under. The strings match the class names letter for letter, odd spellings included, and renaming
// a class does not change its string.
void registerProgression(Runtime& runtime) {
    auto& r = runtime.registry();
    r.add<myflag>("myflag");
    r.add<myflag1>("myflag1");
    r.add<forflag>("forflag");
    r.add<mylevelcontrol>("mylevelcontrol");
    r.add<dodestroyonload>("dodestroyonload");
    r.add<fadecontrollerscript>("fadecontrollerscript");
    r.add<spcontroller>("spcontroller");
    r.add<camdisable>("camdisable");
    r.add<firebaseintiation>("firebaseintiation");
    r.add<menumanger>("menumanger");
    r.add<WorldMusic>("WorldMusic");
    r.add<EndOfWorld>("EndOfWorld");
    r.add<LaterLevels>("LaterLevels");
}

} // namespace tw
