// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// The doublings in flight, shared by every path, which brings the reading
// and writing of its number format, its codec: a struct whose static
// decode(groups, elements, count) reads elements into whole numbers, the
// last element into the first of the groups, and whose encode(elements,
// groups, count) writes them back likewise.
//
// One doubling gives the group j the value 2 g[j] - B [g[j] >= B / 2] +
// [g[j - 1] >= B / 2] from the groups before it: the carry out of a group
// is that of the group alone. So a block of groups takes the K doublings of
// a sweep one after the other, while it stays in the first-level cache, once
// the block below it has taken them all; for each doubling the sweep keeps
// the carry out of the block below. The block's groups stand in a scratch
// as 32-bit integers, the top one first, so that each doubling, running
// upwards through the scratch, reads the group below before it writes over
// it, in place and in the order in which the vectorizer takes the loop; and
// each element is read and written once a sweep, not once a doubling.
//
// The group above the top one takes part as a 0: before the last of
// k <= maxInFlight doublings it holds less than 2^(k - 1) < B / 2, so it
// never carries out, and is the one group by which a sweep lengthens the
// number, exactly as its doublings one at a time would.

#include "Doubling.h"

#include <algorithm>
#include <cstdint>

namespace doubling::inFlight {

constexpr std::int32_t half = groupBase / 2;
constexpr std::int32_t base = groupBase;

// One doubling of the groups s[0] .. s[n - 1], top first, with s[n]
// standing for the carry into s[n - 1]; returns the carry out of s[0].
[[gnu::always_inline]] inline unsigned doubleBlock(std::int32_t* s, std::size_t n, unsigned carry) {
    s[n] = carry ? half : 0;
    const unsigned out = s[0] >= half;
    for (std::size_t j = 0; j < n; ++j)
        s[j] = s[j] + s[j] - (s[j] >= half ? base : 0) + (s[j + 1] >= half);
    return out;
}

// k doublings of the `count` groups at x, in blocks of `blockGroups`;
// writes x[count], the group they may add, and returns the new count.
template <class Codec>
[[gnu::always_inline]] inline std::size_t sweep(long double* x, std::size_t count, unsigned k,
                                                std::size_t blockGroups, std::int32_t* scratch) {
    unsigned carries[maxInFlight] = {};
    const std::size_t groups = count + 1;
    for (std::size_t start = 0; start < groups; start += blockGroups) {
        const std::size_t n = std::min(blockGroups, groups - start);
        const std::size_t read = std::min(n, count - start);
        Codec::decode(scratch + (n - read), x + start, read);
        if (read < n)
            scratch[0] = 0;
        for (unsigned d = 0; d < k; ++d)
            carries[d] = doubleBlock(scratch, n, carries[d]);
        Codec::encode(x + start, scratch, n);
    }
    // The last block ends with the group above the top one.
    return scratch[0] ? groups : count;
}

template <class Codec>
[[gnu::always_inline]] inline std::size_t doublings(long double* x, std::size_t count,
                                                    std::uint32_t times, Shape shape,
                                                    std::int32_t* scratch) {
    for (; times > 0; times -= std::min(times, shape.inFlight))
        count = sweep<Codec>(x, count, std::min(times, shape.inFlight), shape.blockGroups, scratch);
    return count;
}

// Elements converted one by one: for any format.
struct PortableCodec {
    static void decode(std::int32_t* groups, const long double* elements, std::size_t count) {
        for (std::size_t g = 0; g < count; ++g)
            groups[count - 1 - g] = static_cast<std::int32_t>(elements[g]);
    }
    static void encode(long double* elements, const std::int32_t* groups, std::size_t count) {
        for (std::size_t g = 0; g < count; ++g)
            elements[g] = groups[count - 1 - g];
    }
};

} // namespace doubling::inFlight
