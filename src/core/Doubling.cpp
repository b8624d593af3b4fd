// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "Doubling.h"

#include "DoublingInFlight.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace doubling {

unsigned portableRow(long double* r, const long double* a, std::size_t count, unsigned carry) {
    assert(carry <= 1);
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

std::size_t portableDoublings(long double* x, std::size_t count, std::uint32_t times, Shape shape,
                              std::int32_t* scratch) {
    return inFlight::doublings<inFlight::PortableCodec>(x, count, times, shape, scratch);
}

std::span<const CodePath> paths() {
    static const std::vector<CodePath> all = [] {
        std::vector<CodePath> paths{{"portable", portableRow, portableDoublings, nullptr}};
        const std::span<const CodePath> platform = platformPaths();
        paths.insert(paths.end(), platform.begin(), platform.end());
        return paths;
    }();
    return all;
}

const CodePath& chosenPath() {
    static const CodePath& chosen = *std::find_if(
        paths().rbegin(), paths().rend(), [](const CodePath& path) { return !path.whyUnusable; });
    return chosen;
}

} // namespace doubling
