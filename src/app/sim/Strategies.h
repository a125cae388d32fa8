#pragma once
// The figures' strategies in the order tables and charts list them: the four
// bot strategies, then the player's own figure, then anything else the game
// may name later (alphabetically), so that a new strategy still shows up.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace isle::sim {

inline constexpr std::string_view kPlayerStrategy = "Player";
inline constexpr std::array<std::string_view, 5> kKnownStrategies = {"Challenger", "Camper", "Farmer", "Fighter",
                                                                     kPlayerStrategy};
// Stands in for a strategy the lines did not name.
inline constexpr std::string_view kUnknownStrategy = "unknown";

inline size_t StrategyRank(std::string_view s) {
    auto it = std::find(kKnownStrategies.begin(), kKnownStrategies.end(), s);
    return size_t(it - kKnownStrategies.begin());
}

inline void SortStrategies(std::vector<std::string>& strategies) {
    std::sort(strategies.begin(), strategies.end(), [](const std::string& a, const std::string& b) {
        const size_t ra = StrategyRank(a), rb = StrategyRank(b);
        return ra != rb ? ra < rb : a < b;
    });
    strategies.erase(std::unique(strategies.begin(), strategies.end()), strategies.end());
}

}  // namespace isle::sim
