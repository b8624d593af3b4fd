// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// The x86-64 rows read and write the elements' encoding with integer
// instructions and double the groups as doubles, as loads and stores of the
// 80-bit format are the portable row's main cost.
//
// An element's 16 bytes, where longDoubleIsX87Extended(): bytes 0 to 7
// the significand with the integer bit at the top, bytes 8 and 9 the sign
// bit and the exponent biased by 16383, the rest padding, which the rows
// write as 0. A whole number from 1 to 2^53 - 1 has, as a double, the significand
// bits below the integer bit, shifted down by 11, and the exponent biased by
// 1023; zero is all zero bits in both formats. Only for groups from 0 to
// B - 1: the one number with a negative group, the negative marker, has a
// single group, which the rows leave to the portable row with the last
// groups that fill no step.

#include "Doubling.h"

namespace doubling {

// Two groups a step in SSE2 registers, which every x86-64 processor has.
unsigned sse2Row(long double* r, const long double* a, std::size_t count, unsigned carry);

// Four groups a step in AVX2 registers: only where the processor has AVX2.
unsigned avx2Row(long double* r, const long double* a, std::size_t count, unsigned carry);

// The doublings in flight with the elements read and written as in the rows
// above.
std::size_t sse2Doublings(long double* x, std::size_t count, std::uint32_t times, Shape shape,
                          std::int32_t* scratch);
std::size_t avx2Doublings(long double* x, std::size_t count, std::uint32_t times, Shape shape,
                          std::int32_t* scratch);

// Whether long double lies in memory in the x87 extended format as above,
// which the x86-64 rows take.
bool longDoubleIsX87Extended();

} // namespace doubling
