#pragma once

// The row of a product by the one-group factor 2, r[g] := 2 a[g] + carry,
// in one path per processor. 2^65536 takes 65536 such rows and so most of
// AK(4, 2). Internal to the long numbers: not part of LangZahlRechnen.h.
//
// As 2 a[g] < 2 B, the carry out of a group is 1 exactly when
// a[g] >= B / 2, whatever the incoming carry, and the group
// 2 a[g] - B * carry out + carry in is at most B - 1; these are the group and
// the carry of the written-out product, with no quotient to take. Every path
// selects the amount to take off by the compare's 0 or 1, as a branch on it
// would be mispredicted about every other group.

#include "LangZahlRechnen.h"

#include <cstddef>
#include <span>

namespace doubling {

// The base of the digit groups, as the element type.
inline constexpr long double B = groupBase;

// Writes 2 a[g] + carry for the `count` groups from a to r, with `carry`, 0
// or 1, into the first; returns the carry out of the last, 0 or 1. r may be
// a; nothing outside r[0] .. r[count - 1] is written.
using Row = unsigned (*)(long double* r, const long double* a, std::size_t count, unsigned carry);

// Plain C++ on the 80-bit type: every processor has it.
unsigned portableRow(long double* r, const long double* a, std::size_t count, unsigned carry);

#if defined(__x86_64__)
// The x86-64 rows read and write the elements' encoding with integer
// instructions and double the groups as doubles, as loads and stores of the
// 80-bit format are the portable row's main cost.
//
// An element's 16 bytes, where extendedAsStated(): bytes 0 to 7 the
// significand with the integer bit at the top, bytes 8 and 9 the sign bit
// and the exponent biased by 16383, the rest padding, which the rows write
// as 0. A whole number from 1 to 2^53 - 1 has, as a double, the significand
// bits below the integer bit, shifted down by 11, and the exponent biased by
// 1023; zero is all zero bits in both formats. Only for groups from 0 to
// B - 1: the one number with a negative group, the negative marker, has a
// single group, which the rows leave to the portable row with the last
// groups that fill no step.

// Two groups a step in SSE2 registers, which every x86-64 processor has.
unsigned sse2Row(long double* r, const long double* a, std::size_t count, unsigned carry);

// Four groups a step in AVX2 registers: only where the processor has AVX2.
unsigned avx2Row(long double* r, const long double* a, std::size_t count, unsigned carry);

// Whether the elements lie in memory as the x86-64 rows take them.
bool extendedAsStated();
#endif

struct Path {
    const char* name;
    Row row;
    // Why this processor cannot take the path, or null where it can.
    const char* lacking;
};

// Every path of this build, the fastest last.
std::span<const Path> paths();

// The fastest path that this processor can take, chosen at the first call.
const Path& chosenPath();

// The row of the product a * 2 on the chosen path; returns its final carry.
inline unsigned doubleRow(long double* r, const long double* a, std::size_t count) {
    return chosenPath().row(r, a, count, 0);
}

} // namespace doubling
