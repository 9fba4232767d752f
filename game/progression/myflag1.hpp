#pragma once

#include "game/progression/CheckpointFlag.hpp"

namespace tw {

/// The second checkpoint flag: checkpoint 2, marker "cc2", respawn point "T2", stars kept under "counterc2".
class myflag1 : public CheckpointFlag {
public:
    myflag1();
    static void describe(Fields<myflag1>& f);
};

} // namespace tw
