#pragma once

// The row of a product by the one-group factor 2, r[g] := 2 a[g] + carry,
// in one path per processor or number format. 2^65536 takes 65536 such rows
// and so most of AK(4, 2). Internal to the long numbers: not part of
// LangZahlRechnen.h.
//
// With B = groupBase: as 2 a[g] < 2 B, the carry out of a group is 1 exactly
// when a[g] >= B / 2, whatever the incoming carry, and the group
// 2 a[g] - B * carry out + carry in is at most B - 1; these are the group and
// the carry of the written-out product, with no quotient to take. Every path
// selects the amount to take off by the compare's 0 or 1, as a branch on it
// would be mispredicted about every other group.

#include "LangZahlRechnen.h"

#include <cstddef>
#include <span>

namespace doubling {

// Writes 2 a[g] + carry for the `count` groups from a to r, with `carry`, 0
// or 1, into the first; returns the carry out of the last, 0 or 1. r may be
// a; nothing outside r[0] .. r[count - 1] is written.
using Row = unsigned (*)(long double* r, const long double* a, std::size_t count, unsigned carry);

// Plain C++ on long double: every processor has it.
unsigned portableRow(long double* r, const long double* a, std::size_t count, unsigned carry);

struct Path {
    const char* name;
    Row row;
    // Why this machine cannot take the path, or null where it can.
    const char* lacking;
};

// Why a path that reads and writes the elements' encoding cannot run: the
// build chose a layout of long double that is not this machine's. The path
// is then not taken, and the tests fail with this text.
inline constexpr char otherLayout[] = "long double does not lie in memory as this build expects it";

// The paths of the target's processor or number format, which the build
// chose, beside the portable one; the fastest last.
std::span<const Path> platformPaths();

// Every path of this build, the portable one first and the fastest last.
std::span<const Path> paths();

// The fastest path that this machine can take, chosen at the first call.
const Path& chosenPath();

// The row of the product a * 2 on the chosen path; returns its final carry.
inline unsigned doubleRow(long double* r, const long double* a, std::size_t count) {
    return chosenPath().row(r, a, count, 0);
}

} // namespace doubling
