#include "game/objects/ObjectsModule.hpp"

#include "engine/core/Runtime.hpp"
#include "game/objects/Threelifeminus.hpp"
#include "game/objects/destroyother.hpp"
#include "game/objects/flaganimationonplayertrigger.hpp"
#include "game/objects/forstar.hpp"
#include "game/objects/forstarpartical.hpp"

namespace tw {

void registerObjects(Runtime& runtime) {
    auto& r = runtime.registry();
    r.add<forstar>("forstar");
    r.add<forstarpartical>("forstarpartical");
    r.add<Threelifeminus>("Threelifeminus");
    r.add<destroyother>("destroyother");
    r.add<flaganimationonplayertrigger>("flaganimationonplayertrigger");
}

} // namespace tw
