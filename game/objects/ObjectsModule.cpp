/*
 * Ties the level's component classes to string names in the runtime's registry. One call to
 * registerObjects makes one add per class, with the class as the template argument and its name as
 * the string, and keeps no state of its own.
 */
#include "game/objects/ObjectsModule.hpp"

#include "engine/core/Runtime.hpp"
#include "game/objects/FollowPath.hpp"
#include "game/objects/MovementPath.hpp"
#include "game/objects/Threelifeminus.hpp"
#include "game/objects/addforceangle.hpp"
#include "game/objects/cubezombie4.hpp"
#include "game/objects/destroyother.hpp"
#include "game/objects/flaganimationonplayertrigger.hpp"
#include "game/objects/forstar.hpp"
#include "game/objects/forstarpartical.hpp"
#include "game/objects/open.hpp"
#include "game/objects/open1.hpp"
#include "game/objects/passvarible.hpp"
#include "game/objects/passvarible1.hpp"
#include "game/objects/pathactive.hpp"
#include "game/objects/playerparent.hpp"
#include "game/objects/zombiemovement.hpp"
#include "game/objects/zombiscript1.hpp"

namespace tw {

void registerObjects(Runtime& runtime) {
    // Held by reference, so that the adds below reach the registry the runtime hands out and not a
    // local copy.
    auto& r = runtime.registry();
    r.add<forstar>("forstar");
    r.add<forstarpartical>("forstarpartical");
    r.add<Threelifeminus>("Threelifeminus");
    r.add<destroyother>("destroyother");
    r.add<flaganimationonplayertrigger>("flaganimationonplayertrigger");
    // The three patrolling enemies are added one by one; their base PatrolEnemy has pure virtual
    // methods, so no object of it can exist.
    r.add<zombiemovement>("zombiemovement");
    r.add<zombiscript1>("zombiscript1");
    r.add<cubezombie4>("cubezombie4");
    r.add<addforceangle>("addforceangle");
    r.add<passvarible>("passvarible");
    r.add<open>("open");
    r.add<passvarible1>("passvarible1");
    r.add<open1>("open1");
    r.add<MovementPath>("MovementPath");
    r.add<FollowPath>("FollowPath");
    r.add<pathactive>("pathactive");
    r.add<playerparent>("playerparent");
}

} // namespace tw
