// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

// The doubling on IEEE quad, where the processor has no arithmetic of the
// format and every operation on long double is a call into software
// floating point: a row that reads and writes the elements' encoding and
// doubles the groups as 64-bit integers.
//
// An element is the 128-bit encoding in the byte order of the processor's
// own 128-bit integers: the sign bit, the exponent biased by 16383 in 15
// bits, then the 112 bits of the significand below its integer bit. A whole
// number m from 1 to 2^49 - 1, whose top bit is bit e, has the exponent
// 16383 + e and the bits of m below bit e at the top of the significand, all
// within the upper 64 bits; its lower 64 bits are 0, as are all 128 of zero.

#include "Doubling.h"

#include "DoublingInFlight.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>

namespace doubling {

namespace {

static_assert(sizeof(long double) == 16 && longDouble::digits == 113,
              "the quad row is for IEEE quad alone");

// The upper 64 bits of an element, as the 64-bit words lie in memory.
constexpr std::size_t upperWord = std::endian::native == std::endian::big ? 0 : 1;

constexpr std::uint64_t bias = 16383;
// The significand bits of the upper word, and its integer bit above them.
constexpr std::uint64_t fraction = (std::uint64_t{1} << 48) - 1;
constexpr std::uint64_t integerBit = std::uint64_t{1} << 48;

// decode and encode are inlined into the row, with aligned loads and
// stores: GCC leaves them as calls on mips64el, with unaligned ones, which
// makes the row several times slower (see docs/benchmark.md).

// The whole number that an element holds, for magnitudes below 2^49. For
// zero the shift is capped at 63, which takes off the integer bit as well.
[[gnu::always_inline]] inline std::int64_t decode(const long double* element) {
    std::uint64_t words[2];
    std::memcpy(words, std::assume_aligned<alignof(long double)>(element), sizeof words);
    const std::uint64_t upper = words[upperWord];
    const std::uint64_t exponent = (upper >> 48) & 0x7fff;
    const auto shift = static_cast<unsigned>(std::min<std::uint64_t>(bias + 48 - exponent, 63));
    const auto magnitude = static_cast<std::int64_t>(((upper & fraction) | integerBit) >> shift);
    return upper >> 63 ? -magnitude : magnitude;
}

// Stores a whole number of magnitude below 2^49 as an element.
[[gnu::always_inline]] inline void encode(long double* element, std::int64_t value) {
    const std::uint64_t magnitude = value < 0 ? -static_cast<std::uint64_t>(value) : value;
    const int top = 63 - std::countl_zero(magnitude | 1);
    const std::uint64_t upper = std::uint64_t{value < 0} << 63 | (bias + top) << 48 |
                                ((magnitude << (48 - top)) & fraction);
    std::uint64_t words[2] = {};
    words[upperWord] = magnitude == 0 ? 0 : upper;
    std::memcpy(std::assume_aligned<alignof(long double)>(element), words, sizeof words);
}

unsigned quadRow(long double* r, const long double* a, std::size_t count, unsigned carry) {
    assert(carry <= 1);
    for (std::size_t g = 0; g < count; ++g) {
        const std::int64_t x = decode(a + g);
        const std::int64_t out = x >= groupBase / 2;
        encode(r + g, 2 * x + carry - out * groupBase);
        carry = static_cast<unsigned>(out);
    }
    return carry;
}

// The last element into the first group, as DoublingInFlight.h takes them.
struct QuadCodec {
    static void decode(std::int32_t* groups, const long double* elements, std::size_t count) {
        for (std::size_t g = 0; g < count; ++g)
            groups[count - 1 - g] = static_cast<std::int32_t>(doubling::decode(elements + g));
    }
    static void encode(long double* elements, const std::int32_t* groups, std::size_t count) {
        for (std::size_t g = 0; g < count; ++g)
            doubling::encode(elements + g, groups[count - 1 - g]);
    }
};

std::size_t quadDoublings(long double* x, std::size_t count, std::uint32_t times, Shape shape,
                          std::int32_t* scratch) {
    return inFlight::doublings<QuadCodec>(x, count, times, shape, scratch);
}

// Checked on whole numbers up to B and on the negative marker's group.
const char* whyQuadUnusable() {
    for (const std::int64_t value : {0, 1, 2, 499999999, 500000000, 999999999, -1}) {
        const long double element = static_cast<long double>(value);
        long double encoded;
        encode(&encoded, value);
        if (std::memcmp(&element, &encoded, sizeof element) != 0 || decode(&element) != value)
            return otherLayout;
    }
    return nullptr;
}

} // namespace

std::span<const CodePath> platformPaths() {
    static const CodePath quad[] = {{"quad", quadRow, quadDoublings, whyQuadUnusable()}};
    return quad;
}

} // namespace doubling
