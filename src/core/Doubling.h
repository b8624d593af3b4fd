// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// The product by the one-group factor 2, in one path per processor or
// number format: a row r[g] := 2 a[g] + carry, which Multipliziere takes;
// and many doublings of a number at a time, which Potenz takes for the
// powers of 2: 2^65536, 65536 doublings, is most of AK(4, 2). Internal to
// the long numbers: not part of LangZahlRechnen.h.
//
// With B = groupBase: as 2 a[g] < 2 B, the carry out of a group is 1 exactly
// when a[g] >= B / 2, whatever the incoming carry, and the group
// 2 a[g] - B * carry out + carry in is at most B - 1; these are the group and
// the carry of the written-out product, with no quotient to take. Every path
// selects the amount to take off by the compare's 0 or 1, as a branch on it
// would be mispredicted about every other group.

#include "LangZahlRechnen.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

namespace doubling {

// Writes 2 a[g] + carry for the `count` groups from a to r, with `carry`, 0
// or 1, into the first; returns the carry out of the last, 0 or 1. r may be
// a; nothing outside r[0] .. r[count - 1] is written.
using Row = unsigned (*)(long double* r, const long double* a, std::size_t count, unsigned carry);

// Plain C++ on long double: every processor has it.
unsigned portableRow(long double* r, const long double* a, std::size_t count, unsigned carry);

// The most doublings that a sweep takes in flight: the group above the top
// one holds less than 2^28 < B / 2 before the last of them, so that they
// lengthen a number by one group at most, which then takes no carry; a
// 30th would find up to 2^29 - 1 there, which may be B / 2 or more.
inline constexpr unsigned maxInFlight = 29;

// How the doublings in flight run: the doublings that each sweep over the
// number takes, 1 .. maxInFlight, one block of groups after the other.
struct Shape {
    unsigned inFlight;
    std::size_t blockGroups;
};

// The shape that Potenz takes on every path. In the benchmark (see
// docs/benchmark.md), sweeps of 29 doublings over blocks of 128 to 4096
// groups took the same time within the noise, on x86-64 and under qemu-user
// on arm64, and fewer took longer: 29 reads and writes the elements the
// fewest times, and 512 groups, 2 KB as 32-bit integers, stay in any
// first-level cache.
inline constexpr Shape potenzShape{maxInFlight, 512};

// Doubles the `count` groups at x, each from 0 to B - 1, `times` times in
// place, the doublings of a sweep in flight over each block; returns the
// new count. x has room for the groups that the doublings add and one more,
// which each sweep writes; the scratch has scratchGroups(the new
// count).
using Doublings = std::size_t (*)(long double* x, std::size_t count, std::uint32_t times,
                                  Shape shape, std::int32_t* scratch);

// Converting each element on its own: every processor has it.
std::size_t portableDoublings(long double* x, std::size_t count, std::uint32_t times, Shape shape,
                              std::int32_t* scratch);

// One implementation of the doubling, its row and its doublings in flight,
// under the name that the tests and the benchmark show.
struct CodePath {
    const char* name;
    Row row;
    Doublings doublings;
    // Why this machine cannot take the path, or null where it can.
    const char* whyUnusable;
};

// Why a path that reads and writes the elements' encoding cannot run: the
// build chose a layout of long double that is not this machine's. The path
// is then not taken, and the tests fail with this text.
inline constexpr char otherLayout[] = "long double does not lie in memory as this build expects it";

// The paths of the target's processor or number format, which the build
// chose, beside the portable one; the fastest last.
std::span<const CodePath> platformPaths();

// Every path of this build, the portable one first and the fastest last.
std::span<const CodePath> paths();

// The fastest path that this machine can take, chosen at the first call.
const CodePath& chosenPath();

// The row of the product a * 2 on the chosen path; returns its final carry.
inline unsigned doubleRow(long double* r, const long double* a, std::size_t count) {
    const unsigned carry = chosenPath().row(r, a, count, 0);
    assert(carry <= 1);
    return carry;
}

// The scratch of the doublings, in groups, for a number that they take up
// to `groups` groups: the whole number, the group above it and at least one
// 0 more, in whole tiles of 64 groups, as the AVX2 path keeps a long number
// in it from one sweep to the next; the other paths take one block of it.
inline std::size_t scratchGroups(std::size_t groups) {
    constexpr std::size_t tile = 64;
    return (groups + 1 + tile) / tile * tile;
}

} // namespace doubling
