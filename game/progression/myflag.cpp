/*
 * Hands its fixed rules to CheckpointFlag, which also describes the fields; this class adds only
 * the values.
 */
#include "game/progression/myflag.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "game/player/SaveKeys.hpp"

namespace tw {

namespace {
constexpr CheckpointFlag::Rules kRules{1, "cc1", "T1", savekeys::counterc1, true, true};
} // namespace

myflag::myflag() : CheckpointFlag(kRules) {}

void myflag::describe(Fields<myflag>& f) {
    describeFlag(f);
}

} // namespace tw
