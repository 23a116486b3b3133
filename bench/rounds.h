#pragma once

#include <utility>
#include <vector>

namespace tovicut {

/// Runs `first` and `second` in rounds in which each goes first in every other one, so that neither always finds the
/// processors, the files and the caches as the other has left them. Returns what each round's two runs gave.
template <typename First, typename Second>
auto alternatingRounds(int rounds, First first, Second second)
{
    std::vector<std::pair<decltype(first()), decltype(second())>> results;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            auto one = first();
            results.emplace_back(std::move(one), second());
        } else {
            auto other = second();
            results.emplace_back(first(), std::move(other));
        }
    }
    return results;
}

} // namespace tovicut
