// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// Long numbers: arbitrary-length non-negative integers in base 10^9, held
// digit group by digit group in the platform's long double (on x86 the 80-bit
// x87 extended format), and their listing as lines of text.

#include "Failures.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

// A long number.
//
// Element 0 is the sign slot: no operation reads it; it is 0 in a new number
// and -1 in the negative marker. Elements 1 .. n are the digit groups, least
// significant first; the value is the sum of element i * 10^(9 (i - 1)).
// Each group is a whole number from 0 to 999999999.
//
// Normal form: at least one group, and the top group is not 0 unless the
// number is zero, which is exactly [0, 0]. Every operation yields normal form
// from operands in normal form, so numbers of different length compare by
// length alone.
//
// The negative marker [-1, -1] is what Subtrahiere yields for a difference
// that would be negative. It is not in normal form; as an operand its group
// counts as the value -1 in comparisons, sums and differences.
//
// Each operation writes every digit group of its result anew. Element 0 is
// written only by Subtrahiere, as -1 in the negative marker; any other
// result keeps the sign slot of the array its variable held before, or 0 if
// the variable was empty.
//
// Where the build has assertions (debug builds, the sanitized one), every
// operation asserts that its operands are in normal form or the negative
// marker, and that its result is in normal form where they both are.
using TFeld = std::vector<long double>;

// What the arithmetic needs of long double: every group exact, and every sum
// and product below 10^18 that it forms, whole numbers of up to 60 bits; and
// the quotient of such a number by the base rounded to nearest at a fixed
// precision of at least 64 bits, from which a product takes its carry (see
// floorOfQuotient). The x87 extended format (64 bits) and IEEE quad (113)
// have it; double (53) has too few bits, and IBM's double-double (106) no
// fixed precision: its epsilon, the step from 1 to the next number, is the
// smallest double rather than 2^-105.
namespace longDouble {
constexpr int digits = std::numeric_limits<long double>::digits;

// 2^exponent, exactly, for exponents down to the type's own.
constexpr long double powerOfTwo(int exponent) {
    long double power = 1;
    for (; exponent > 0; --exponent)
        power *= 2;
    for (; exponent < 0; ++exponent)
        power /= 2;
    return power;
}

constexpr bool hasFixedPrecision =
    std::numeric_limits<long double>::radix == 2 &&
    std::numeric_limits<long double>::epsilon() == powerOfTwo(1 - digits);
} // namespace longDouble

static_assert(longDouble::digits >= 64 && longDouble::hasFixedPrecision,
              "long double has too few significand bits, or no fixed precision: the long numbers "
              "need at least 64 bits, rounded to nearest at a fixed precision");

// The base of the digit groups.
constexpr std::uint32_t groupBase = 1000000000;

// The operations below take the result variable first. They read their
// operands as they were at the call, also when the result variable is one
// of them, and never change an operand variable of the caller. They report
// nothing but OutOfMemory (Failures.h); after it, the result variable may
// hold a partly computed number.

// r := a.
void SetzeZahl(TFeld& r, std::uint32_t a);

// a < b, for operands in normal form.
bool Kleiner(const TFeld& a, const TFeld& b);

// a = b, for operands in normal form. The sign slots are not compared.
bool Gleich(const TFeld& a, const TFeld& b);

// r := a + b.
void Addiere(TFeld& r, const TFeld& a, const TFeld& b);

// r := a - b, or the negative marker [-1, -1] when a < b.
void Subtrahiere(TFeld& r, const TFeld& a, const TFeld& b);

// r := a * b. Fastest with the long number first and a short one second;
// with a second operand of one group, r may be either operand without a
// copy. With the negative marker as an operand the value is right, but its
// groups are then not all within 0 .. 999999999.
void Multipliziere(TFeld& r, const TFeld& a, const TFeld& b);

// r := base^exponent, formed by one multiplication per unit of the exponent;
// 1 when the exponent is 0 or negative. For base 2 the power is sized once
// and many of its doublings run over it at a time, each over the whole
// power, with the same result as one after the other.
void Potenz(TFeld& r, std::uint32_t base, std::int32_t exponent);

// Appends one line of text at the end of a list.
using AppendLine = std::function<void(const std::string& line)>;

// Lists a number, top group first, one line of 10 characters per group: the
// top group right-aligned without leading zeros, every lower group as one
// blank and nine digits. The lines never depend on the locale. Only appends:
// lines already in the list stay as they are.
void Ausgeben(const AppendLine& appendLine, const TFeld& number);

// The number's decimal digits, top group first, without leading zeros: the
// lines of its listing without their blanks.
std::string decimalDigits(const TFeld& number);
