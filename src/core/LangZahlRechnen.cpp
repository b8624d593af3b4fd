#include "LangZahlRechnen.h"

#include <emmintrin.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr long double B = groupBase;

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

// floor(p / B) for a whole number p from 0 to 10^18 - 1, without a
// division and without changing the rounding mode as a truncation does.
// The exact quotient is a whole number k or lies within
// [k + 10^-9, k + 1 - 10^-9]; the product with the rounded reciprocal of B
// is off by less than 2 * 10^-10. Less just under one half, it lies within
// [k - 1/2, k + 1/2) with a margin of over 2 * 10^-10 at both ends, and
// adding and taking off 1.5 * 2^63 rounds it to k: the sum lies between
// 2^63 and 2^64, where the spacing of the numbers is 1.
inline long double floorOfQuotient(long double p) {
    constexpr long double inverseB = 1 / B;
    constexpr long double justUnderOneHalf = 0.5L - 0x1p-31L;
    constexpr long double roundingShift = 0x3p62L;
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
        long double s = (p - q * B) + carry;
        if (s >= B) {
            s -= B;
            q += 1;
        }
        r[g] = s;
        carry = q;
    }
    return carry;
}

// The row of a product by the one-group factor 2, r[g] := a[g] * 2 + carry,
// in the two ways below.
//
// As a[g] * 2 < 2 B, the carry out of a group is 1 exactly when
// a[g] >= B / 2, whatever the incoming carry, and the group
// a[g] * 2 - B * carry out + carry in is at most B - 1; these are the group
// and the carry of the written-out steps, with no quotient to take. The
// compare's 0 or 1 selects the amount to take off, as a branch on it would
// be mispredicted about every other group.

// The row on the x87 stack, for `count` groups with the carry `carry` into
// the first. Returns the final carry.
unsigned doubleOnStack(long double* r, const long double* a, std::size_t count, unsigned carry) {
    // Indexed by 2 * carry out + carry in; exact in a double.
    static constexpr double added[4] = {0, 1, -B, -B + 1};
    // Two groups a round share one load of B / 2 onto the stack.
#pragma GCC unroll 2
    for (std::size_t g = 0; g < count; ++g) {
        const long double x = a[g];
        const unsigned out = x >= B / 2;
        r[g] = (x + x) + added[2 * out + carry];
        carry = out;
    }
    return carry;
}

// The row for `pairs` pairs of groups, two at a time in an SSE2 register,
// which reads and writes the elements' encoding with integer instructions:
// loads and stores of the 80-bit format are the x87 path's main cost.
// Returns the final carry.
//
// An element's 16 bytes: bytes 0 to 7 the significand with the integer bit
// at the top, bytes 8 and 9 the sign bit and the exponent biased by 16383,
// the rest padding, which this row sets to 0. A whole number from 1 to
// 2^53 - 1 has, as a double, the significand bits below the integer bit,
// shifted down by 11, and the exponent biased by 1023; zero is all zero bits
// in both formats. Only for groups from 0 to B - 1: the one number with a
// negative group, the negative marker, has no second group.
unsigned doublePairs(long double* r, const long double* a, std::size_t pairs) {
    constexpr int biasDifference = 16383 - 1023;
    const __m128i integerBit = _mm_set1_epi64x(INT64_MIN);
    const __m128d half = _mm_set1_pd(B / 2), b = _mm_set1_pd(B), one = _mm_set1_pd(1);
    const __m128d zero = _mm_setzero_pd();
    __m128d carries = zero; // out of the pair before, in the upper lane
    for (std::size_t p = 0; p < pairs; ++p, a += 2, r += 2) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 1));
        // The subtraction, word by word, saturates, so zero's exponent
        // stays 0; the shift keeps of each upper half the exponent alone,
        // below 2^11 with the sign bit 0.
        const __m128i exponents =
            _mm_subs_epu16(_mm_unpackhi_epi64(low, high), _mm_set1_epi16(biasDifference));
        const __m128i fractions =
            _mm_srli_epi64(_mm_slli_epi64(_mm_unpacklo_epi64(low, high), 1), 12);
        const __m128d x = _mm_castsi128_pd(_mm_or_si128(_mm_slli_epi64(exponents, 52), fractions));

        const __m128d out = _mm_and_pd(_mm_cmpge_pd(x, half), one);
        // Into the lower group the carry out of the pair before, into the
        // upper one that out of the lower.
        const __m128d in = _mm_shuffle_pd(carries, out, 1);
        const __m128d s = _mm_add_pd(_mm_sub_pd(_mm_add_pd(x, x), _mm_mul_pd(out, b)), in);
        carries = out;

        const __m128i bits = _mm_castpd_si128(s);
        const __m128i nonZero = _mm_castpd_si128(_mm_cmpneq_pd(s, zero));
        const __m128i significands =
            _mm_and_si128(_mm_or_si128(_mm_slli_epi64(bits, 11), integerBit), nonZero);
        const __m128i exponentsOut = _mm_and_si128(
            _mm_add_epi64(_mm_srli_epi64(bits, 52), _mm_set1_epi64x(biasDifference)), nonZero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(r),
                         _mm_unpacklo_epi64(significands, exponentsOut));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(r + 1),
                         _mm_unpackhi_epi64(significands, exponentsOut));
    }
    return _mm_cvtsd_f64(_mm_unpackhi_pd(carries, carries)) > 0;
}

// Whether the elements lie in memory as doublePairs takes them, checked once
// at the start on whole numbers up to B; where they do not, the x87 path
// does the whole row.
const bool extendedAsStated = [] {
    for (const std::uint64_t value : {0u, 1u, 2u, 499999999u, 500000000u, 999999999u}) {
        const long double element = static_cast<long double>(value);
        std::uint64_t significand;
        std::uint16_t signAndExponent;
        std::memcpy(&significand, &element, 8);
        std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&element) + 8, 2);
        const int zeros = std::countl_zero(value);
        if (value == 0 ? significand != 0 || signAndExponent != 0
                       : significand != value << zeros || signAndExponent != 16383 + 63 - zeros)
            return false;
    }
    return true;
}();

// The row for the `count` groups of a; returns the final carry. Pairs of
// groups go through SSE2 registers where the layout is as stated; an odd
// group at the end, and so the negative marker, on the x87 stack.
long double doubleRow(long double* r, const long double* a, std::size_t count) {
    const std::size_t paired = extendedAsStated ? count / 2 * 2 : 0;
    const unsigned carry = doublePairs(r, a, paired / 2);
    return doubleOnStack(r + paired, a + paired, count - paired, carry);
}

} // namespace

void SetzeZahl(TFeld& r, std::uint32_t a) {
    resize(r, 1);
    do {
        resize(r, r.size() + 1);
        r.back() = static_cast<long double>(a % groupBase);
        a /= groupBase;
    } while (a != 0);
}

bool Kleiner(const TFeld& a, const TFeld& b) {
    if (a.size() != b.size())
        return a.size() < b.size();
    const std::size_t k = topDifference(a, b);
    return a[k] < b[k];
}

bool Gleich(const TFeld& a, const TFeld& b) {
    if (a.size() != b.size())
        return false;
    const std::size_t k = topDifference(a, b);
    return a[k] == b[k];
}

void Addiere(TFeld& r, const TFeld& a, const TFeld& b) {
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
        carry = s >= B ? 1 : 0;
        r[i] = carry > 0 ? s - B : s;
    }
    if (carry > 0) {
        resize(r, length + 1);
        r[length] = carry;
    }
}

void Subtrahiere(TFeld& r, const TFeld& a, const TFeld& b) {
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
        r[i] = borrow > 0 ? d + B : d;
    }
    trim(r);
}

void Multipliziere(TFeld& r, const TFeld& a, const TFeld& b) {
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
    if (bGroups == 1 && b1 == 2) {
        r[aGroups + 1] = doubleRow(&r[1], &a[1], aGroups);
        trim(r);
        return;
    }
    // The first row stores where the others add, so r needs no zeroing.
    r[aGroups + 1] = multiplyRow<false>(&r[1], &a[1], aGroups, b1);
    for (std::size_t i = 2; i <= bGroups; ++i)
        r[aGroups + i] = multiplyRow<true>(&r[i], &a[1], aGroups, b[i]);
    trim(r);
}

void Potenz(TFeld& r, std::uint32_t base, std::int32_t exponent) {
    SetzeZahl(r, 1);
    TFeld basis;
    SetzeZahl(basis, base);
    for (std::int32_t i = 0; i < exponent; ++i)
        Multipliziere(r, r, basis);
}

namespace {

// Whole numbers only: no decimal separator, and no thousands separator
// without the ' flag, so the text is the same in every locale.
std::string format(const char* pattern, long double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return allocate([&] { return std::string(text); });
}

// One blank, then the group as exactly nine digits with leading zeros.
std::string lowerGroupLine(long double group) {
    return allocate([&] {
        const std::string digits = "00000000000000000000" + format("%.0Lf", group);
        return " " + digits.substr(digits.size() - 9);
    });
}

} // namespace

void Ausgeben(const AppendLine& liste, const TFeld& zahl) {
    const std::size_t top = zahl.size() - 1;
    liste(format("%10.0Lf", zahl[top]));
    for (std::size_t i = top - 1; i >= 1; --i)
        liste(lowerGroupLine(zahl[i]));
}
