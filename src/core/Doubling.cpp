#include "Doubling.h"

#include <algorithm>
#include <vector>

namespace doubling {

unsigned portableRow(long double* r, const long double* a, std::size_t count, unsigned carry) {
    // Indexed by 2 * carry out + carry in; exact in a double.
    static constexpr double added[4] = {0, 1, -double{groupBase}, -double{groupBase} + 1};
    // Two groups a round share one load of B / 2 onto the x87 stack.
#pragma GCC unroll 2
    for (std::size_t g = 0; g < count; ++g) {
        const long double x = a[g];
        const unsigned out = x >= groupBase / 2;
        r[g] = (x + x) + added[2 * out + carry];
        carry = out;
    }
    return carry;
}

std::span<const Path> paths() {
    static const std::vector<Path> all = [] {
        std::vector<Path> paths{{"portable", portableRow, nullptr}};
        const std::span<const Path> platform = platformPaths();
        paths.insert(paths.end(), platform.begin(), platform.end());
        return paths;
    }();
    return all;
}

const Path& chosenPath() {
    static const Path& chosen = *std::find_if(paths().rbegin(), paths().rend(),
                                              [](const Path& path) { return !path.lacking; });
    return chosen;
}

} // namespace doubling
