/*
 * Built like myflag on the shared CheckpointFlag, but with its own values and both closing
 * switches false.
 */
#include "game/progression/myflag1.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "game/player/SaveKeys.hpp"

namespace tw {

namespace {
constexpr CheckpointFlag::Rules kRules{2, "cc2", "T2", savekeys::counterc2, false, false};
} // namespace

myflag1::myflag1() : CheckpointFlag(kRules) {}

void myflag1::describe(Fields<myflag1>& f) {
    describeFlag(f);
}

} // namespace tw
