// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "LangZahlRechnen.h"

#include "Doubling.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <new>
#include <stdexcept>

// floorOfQuotient rounds by adding and taking off a constant, which a
// compiler allowed to reassociate folds away.
#if defined(__FAST_MATH__) || defined(__ASSOCIATIVE_MATH__)
#error "the long numbers need exact IEEE rounding: build them without -ffast-math or -Ofast"
#endif

namespace {

// The contract of TFeld, which the operations check by assertions where the
// build has them, as the debug and the sanitized builds do: the operands on
// entry, so that a fault trips in the operation that is handed it, and the
// result on exit, so that one trips in the operation that makes it. A full
// pass over the groups, with each operation a pass of its own already.

// Normal form, with every group a whole number from 0 to B - 1.
[[maybe_unused]] bool inNormalForm(const TFeld& x) {
    if (x.size() < 2 || (x.size() > 2 && x.back() == 0))
        return false;
    return std::all_of(x.begin() + 1, x.end(), [](long double group) {
        return group >= 0 && group < groupBase && group == std::trunc(group);
    });
}

// The sign slot is not read: the group alone marks it.
[[maybe_unused]] bool isNegativeMarker(const TFeld& x) {
    return x.size() == 2 && x[1] == -1;
}

// What every operation takes.
[[maybe_unused]] bool isOperand(const TFeld& x) {
    return inNormalForm(x) || isNegativeMarker(x);
}

// Whether operands that passed isOperand are in normal form, and so must be
// the result; taken on entry, as the result variable may be an operand.
[[maybe_unused]] bool bothInNormalForm(const TFeld& a, const TFeld& b) {
    return !isNegativeMarker(a) && !isNegativeMarker(b);
}

// Runs an allocation, reporting its failure as the long numbers' one error.
template <class Allocation>
auto allocate(Allocation allocation) {
    try {
        return allocation();
    } catch (const std::bad_alloc&) {
        throw OutOfMemory();
    } catch (const std::length_error&) {
        throw OutOfMemory();
    }
}

// Elements up to the new length keep their values, new ones start at 0.
void resize(TFeld& r, std::size_t length) {
    allocate([&] { r.resize(length); });
}

TFeld copyOf(const TFeld& x) {
    return allocate([&] { return x; });
}

// The top group in which a and b differ, or group 1; a and b are of equal
// length.
std::size_t topDifference(const TFeld& a, const TFeld& b) {
    std::size_t k = a.size() - 1;
    while (a[k] == b[k] && k > 1)
        --k;
    return k;
}

// Removes the zero groups above the highest non-zero one, keeping group 1.
void trim(TFeld& r) {
    std::size_t k = r.size() - 1;
    while (r[k] == 0 && k > 1)
        --k;
    resize(r, k + 1);
}

// floor(p / B) for a whole number p from 0 to 10^18 - 1 and B = groupBase,
// without a division and without changing the rounding mode as a truncation
// does, in the d >= 64 significand bits of long double.
//
// The exact quotient is a whole number k or lies within
// [k + 10^-9, k + 1 - 10^-9]. The reciprocal of B and the product with it are
// each rounded by at most 2^-d of their value, so the product, below 10^9,
// is off by less than 10^9 * 2^(1 - d) * 1.01, and taking off
// justUnderOneHalf, 1/2 - 2^-31, adds a rounding of at most 2^(29 - d); for
// d >= 64 together less than 2 * 10^-10. As 2^-31 exceeds 4.6 * 10^-10, the
// difference lies within [k - 1/2, k + 1/2) with a margin of over
// 2 * 10^-10 at both ends, and adding and taking off 1.5 * 2^(d - 1) rounds
// it to k: the sum lies between 2^(d - 1) and 2^d, where the spacing of the
// numbers is 1 in a format of fixed precision, and taking off is exact.
inline long double floorOfQuotient(long double p) {
    constexpr long double inverseB = 1.0L / groupBase;
    constexpr long double justUnderOneHalf = 0.5L - longDouble::powerOfTwo(-31);
    constexpr long double roundingShift = 1.5L * longDouble::powerOfTwo(longDouble::digits - 1);
    return ((p * inverseB - justUnderOneHalf) + roundingShift) - roundingShift;
}

// One row of the schoolbook product: r[g] := a[g] * factor + carry, or
// r[g] + a[g] * factor + carry where a row before has written r[g], for the
// `count` groups of a. Returns the row's final carry.
//
// Every t = a[g] * factor + r[g] + carry of the written-out form is below
// 10^18 and exact, and so are its group t mod B and its carry floor(t / B).
// The quotient is taken of a[g] * factor + r[g] alone, off the carry chain;
// its remainder plus the incoming carry is below 2 B, so one compare then
// gives the group and the carry.
template <bool accumulate>
long double multiplyRow(long double* r, const long double* a, std::size_t count,
                        long double factor) {
    long double carry = 0;
    for (std::size_t g = 0; g < count; ++g) {
        const long double p = accumulate ? a[g] * factor + r[g] : a[g] * factor;
        long double q = floorOfQuotient(p);
        long double s = (p - q * groupBase) + carry;
        if (s >= groupBase) {
            s -= groupBase;
            q += 1;
        }
        r[g] = s;
        carry = q;
    }
    return carry;
}

} // namespace

void SetzeZahl(TFeld& r, std::uint32_t a) {
    resize(r, 1);
    do {
        resize(r, r.size() + 1);
        r.back() = static_cast<long double>(a % groupBase);
        a /= groupBase;
    } while (a != 0);
    assert(inNormalForm(r));
}

bool Kleiner(const TFeld& a, const TFeld& b) {
    assert(isOperand(a) && isOperand(b));
    if (a.size() != b.size())
        return a.size() < b.size();
    const std::size_t k = topDifference(a, b);
    return a[k] < b[k];
}

bool Gleich(const TFeld& a, const TFeld& b) {
    assert(isOperand(a) && isOperand(b));
    if (a.size() != b.size())
        return false;
    const std::size_t k = topDifference(a, b);
    return a[k] == b[k];
}

void Addiere(TFeld& r, const TFeld& a, const TFeld& b) {
    assert(isOperand(a) && isOperand(b));
    [[maybe_unused]] const bool normal = bothInNormalForm(a, b);
    // The shorter operand counts as widened with zero groups; lengths are
    // taken before r, which may be either operand, is resized.
    const TFeld& longer = a.size() >= b.size() ? a : b;
    const TFeld& shorter = a.size() >= b.size() ? b : a;
    const std::size_t length = longer.size();
    const std::size_t common = shorter.size();
    resize(r, length);
    long double carry = 0;
    for (std::size_t i = 1; i < length; ++i) {
        long double s = (longer[i] + (i < common ? shorter[i] : 0)) + carry;
        carry = s >= groupBase ? 1 : 0;
        r[i] = carry > 0 ? s - groupBase : s;
    }
    if (carry > 0) {
        resize(r, length + 1);
        r[length] = carry;
    }
    assert(!normal || inNormalForm(r));
}

void Subtrahiere(TFeld& r, const TFeld& a, const TFeld& b) {
    assert(isOperand(a) && isOperand(b));
    [[maybe_unused]] const bool normal = bothInNormalForm(a, b);
    if (Kleiner(a, b)) {
        resize(r, 2);
        r[0] = -1;
        r[1] = -1;
        return;
    }
    // As a >= b, b is no longer than a and no borrow remains after the top
    // group.
    const std::size_t length = a.size();
    const std::size_t common = b.size();
    resize(r, length);
    long double borrow = 0;
    for (std::size_t i = 1; i < length; ++i) {
        long double d = (a[i] - (i < common ? b[i] : 0)) - borrow;
        borrow = d < 0 ? 1 : 0;
        r[i] = borrow > 0 ? d + groupBase : d;
    }
    trim(r);
    assert(!normal || inNormalForm(r));
}

void Multipliziere(TFeld& r, const TFeld& a, const TFeld& b) {
    assert(isOperand(a) && isOperand(b));
    [[maybe_unused]] const bool normal = bothInNormalForm(a, b);
    const std::size_t aGroups = a.size() - 1;
    const std::size_t bGroups = b.size() - 1;
    // A single row reads each group of a before it writes the same element
    // of r, so r may be either operand; with more rows a later one would read
    // what an earlier one wrote over.
    if (bGroups > 1 && (&r == &a || &r == &b)) {
        const TFeld operand = copyOf(r);
        Multipliziere(r, &r == &a ? operand : a, &r == &b ? operand : b);
        return;
    }
    const long double b1 = b[1];
    resize(r, aGroups + bGroups + 1);
    // The factor of the powers of 2 has a row without quotients, on the
    // fastest path that the processor has.
    if (bGroups == 1 && b1 == 2) {
        r[aGroups + 1] = doubling::doubleRow(&r[1], &a[1], aGroups);
        trim(r);
        assert(!normal || inNormalForm(r));
        return;
    }
    // The first row stores where the others add, so r needs no zeroing.
    r[aGroups + 1] = multiplyRow<false>(&r[1], &a[1], aGroups, b1);
    for (std::size_t i = 2; i <= bGroups; ++i)
        r[aGroups + i] = multiplyRow<true>(&r[i], &a[1], aGroups, b[i]);
    trim(r);
    assert(!normal || inNormalForm(r));
}

namespace {

// A bound on the groups of 2^exponent, which has floor(exponent log10 2) + 1
// digits, as 0.30103 > log10 2.
std::size_t groupsOfPowerOfTwo(std::int32_t exponent) {
    return static_cast<std::size_t>(std::uint64_t{30103} * static_cast<std::uint64_t>(exponent) /
                                    900000) +
           1;
}

// 2^exponent by exponent doublings of 1, many of them in flight over the
// power at a time, in r sized once for the power and the one group more that
// the doublings write.
void powerOfTwo(TFeld& r, std::int32_t exponent) {
    const doubling::CodePath& path = doubling::chosenPath();
    const std::size_t bound = groupsOfPowerOfTwo(exponent);
    SetzeZahl(r, 1);
    resize(r, bound + 2);
    std::vector<std::int32_t> scratch =
        allocate([&] { return std::vector<std::int32_t>(doubling::scratchGroups(bound)); });
    const std::size_t groups = path.doublings(&r[1], 1, static_cast<std::uint32_t>(exponent),
                                              doubling::potenzShape, scratch.data());
    resize(r, groups + 1);
    assert(inNormalForm(r));
}

} // namespace

void Potenz(TFeld& r, std::uint32_t base, std::int32_t exponent) {
    if (base == 2 && exponent > 0) {
        powerOfTwo(r, exponent);
        return;
    }
    SetzeZahl(r, 1);
    TFeld baseNumber;
    SetzeZahl(baseNumber, base);
    for (std::int32_t i = 0; i < exponent; ++i)
        Multipliziere(r, r, baseNumber);
}

namespace {

constexpr std::size_t lineWidth = 10;
constexpr int lowerGroupDigits = 9;

// Writes a group's value, a whole number from -1 to B - 1, in decimal digits
// that end just before `end`, at least `least` of them with leading zeros;
// returns where they begin. Plain integer digits never depend on the
// locale.
char* writeGroup(char* end, long double group, int least) {
    // Through double, which holds every group exactly: the x87's own
    // conversion to an integer sets the rounding mode and back, which took
    // most of the time of the digits.
    const auto value = static_cast<std::int32_t>(static_cast<double>(group));
    auto rest = static_cast<std::uint32_t>(value < 0 ? -value : value);
    char* begin = end;
    do {
        *--begin = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0 || end - begin < least);
    if (value < 0)
        *--begin = '-';
    return begin;
}

// A line of 10 characters with the group's digits on the right and blanks
// before them.
std::string line(long double group, int least) {
    char text[lineWidth];
    std::fill(text, writeGroup(text + lineWidth, group, least), ' ');
    return allocate([&] { return std::string(text, lineWidth); });
}

} // namespace

void Ausgeben(const AppendLine& appendLine, const TFeld& number) {
    assert(isOperand(number));
    const std::size_t top = number.size() - 1;
    appendLine(line(number[top], 1));
    for (std::size_t i = top - 1; i >= 1; --i)
        appendLine(line(number[i], lowerGroupDigits));
}

std::string decimalDigits(const TFeld& number) {
    assert(isOperand(number));
    const std::size_t top = number.size() - 1;
    char topText[lineWidth];
    const char* const topBegin = writeGroup(topText + lineWidth, number[top], 1);
    const auto topLength = static_cast<std::size_t>(topText + lineWidth - topBegin);
    std::string digits =
        allocate([&] { return std::string(topLength + (top - 1) * lowerGroupDigits, '0'); });
    std::copy(topBegin, topBegin + topLength, digits.begin());
    char* next = digits.data() + topLength;
    for (std::size_t i = top - 1; i >= 1; --i, next += lowerGroupDigits)
        writeGroup(next + lowerGroupDigits, number[i], lowerGroupDigits);
    return digits;
}
