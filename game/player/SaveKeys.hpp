#pragma once

#include <string>
#include <string_view>

/// The keys the game keeps in the SaveStore, in one place.
namespace tw::savekeys {

/// Stars collected in the level being played (kept across the reload after a death).
inline constexpr std::string_view star = "star";
/// Lives left in the level being played.
inline constexpr std::string_view life1 = "life1";
/// Lives left in the whole run.
inline constexpr std::string_view totallives = "totallives";
/// Stars held when the first and the second checkpoint flag were reached.
inline constexpr std::string_view counterc1 = "counterc1";
inline constexpr std::string_view counterc2 = "counterc2";
/// The checkpoint reached in the level being played (0: none).
inline constexpr std::string_view checkpointvalue = "checkpointvalue";
/// The ball chosen on the menu (1..4).
inline constexpr std::string_view selection = "selection";

/// "level<k>": 1 once level k is unlocked (or completed, for the level's own number).
inline std::string level(int k) {
    return "level" + std::to_string(k);
}

} // namespace tw::savekeys
