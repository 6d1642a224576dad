/*
 * Ranks controls with two stable sorts and returns their indices from the bottom of the stack to
 * the top. First the chain of containers above each control is walked, which gives its depth and
 * tells whether it or a container of it is in front.
 */
#include "core/ZOrder.h"

#include <algorithm>

namespace pellarine {
namespace {

// Containers out of range, or a loop of containers, end the walk up.
template <class Visit>
void ForEachContainer(std::span<const StackedControl> controls, std::size_t index, Visit visit) {
    int up = controls[index].container;
    for (std::size_t steps = 0; up >= 0 && static_cast<std::size_t>(up) < controls.size() && steps < controls.size();
         ++steps) {
        visit(controls[static_cast<std::size_t>(up)]);
        up = controls[static_cast<std::size_t>(up)].container;
    }
}

}  // namespace

std::vector<std::size_t> StackingOrder(std::span<const StackedControl> controls) {
    struct Rank {
        std::size_t index;
        int depth = 0;         // containers above it
        bool frontRank = false;  // it or one of its containers lies in front
    };
    std::vector<Rank> ranks;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        Rank rank{i};
        rank.frontRank = controls[i].inFront;
        ForEachContainer(controls, i, [&](const StackedControl& container) {
            ++rank.depth;
            rank.frontRank = rank.frontRank || container.inFront;
        });
        ranks.push_back(rank);
    }
    std::stable_sort(ranks.begin(), ranks.end(), [&](const Rank& a, const Rank& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        return !controls[a.index].inFront && controls[b.index].inFront;
    });
    // Runs second, so it outweighs depth, and being stable it keeps the first order within both
    // halves. With plain A, D inside A and B in front, the first sort gives A, B, D and this one
    // A, D, B.
    std::stable_sort(ranks.begin(), ranks.end(),
                     [](const Rank& a, const Rank& b) { return !a.frontRank && b.frontRank; });
    std::vector<std::size_t> order;
    for (const Rank& rank : ranks) order.push_back(rank.index);
    return order;
}

}  // namespace pellarine
