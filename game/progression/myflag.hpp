#pragma once

#include "game/progression/CheckpointFlag.hpp"

namespace tw {

/// The first checkpoint flag: checkpoint 1, marker "cc1", respawn point "T1", stars kept under "counterc1".
class myflag : public CheckpointFlag {
public:
    myflag();
    static void describe(Fields<myflag>& f);
};

} // namespace tw
