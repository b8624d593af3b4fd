// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "DoublingX86.h"

#include "DoublingInFlight.h"

#include <emmintrin.h>

#include <cassert>
#include <cstdint>

namespace doubling {

namespace {

constexpr int biasDifference = 16383 - 1023;

// The groups of the elements a[0] and a[1] as doubles.
inline __m128d decodePair(const long double* a) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 1));
    // The subtraction, word by word, saturates, so zero's exponent stays 0;
    // the shift keeps of each upper half the exponent alone, below 2^11 with
    // the sign bit 0.
    const __m128i exponents =
        _mm_subs_epu16(_mm_unpackhi_epi64(low, high), _mm_set1_epi16(biasDifference));
    const __m128i fractions = _mm_srli_epi64(_mm_slli_epi64(_mm_unpacklo_epi64(low, high), 1), 12);
    return _mm_castsi128_pd(_mm_or_si128(_mm_slli_epi64(exponents, 52), fractions));
}

// Writes two whole numbers from 0 to B - 1, as doubles, to r[0] and r[1].
inline void encodePair(long double* r, __m128d s) {
    const __m128i bits = _mm_castpd_si128(s);
    const __m128i nonZero = _mm_castpd_si128(_mm_cmpneq_pd(s, _mm_setzero_pd()));
    const __m128i significands =
        _mm_and_si128(_mm_or_si128(_mm_slli_epi64(bits, 11), _mm_set1_epi64x(INT64_MIN)), nonZero);
    const __m128i exponents = _mm_and_si128(
        _mm_add_epi64(_mm_srli_epi64(bits, 52), _mm_set1_epi64x(biasDifference)), nonZero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(r), _mm_unpacklo_epi64(significands, exponents));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(r + 1),
                     _mm_unpackhi_epi64(significands, exponents));
}

// Two elements a step, the last element into the first group, as
// DoublingInFlight.h takes them; the odd one left to the portable codec.
struct Sse2Codec {
    // The two groups of a pair in the low half swapped.
    static constexpr int swapPair = _MM_SHUFFLE(3, 2, 0, 1);

    static void decode(std::int32_t* groups, const long double* elements, std::size_t count) {
        const std::size_t pairs = count / 2;
        std::int32_t* const top = groups + count;
        for (std::size_t p = 0; p < pairs; ++p, elements += 2)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(top - 2 * (p + 1)),
                             _mm_shuffle_epi32(_mm_cvttpd_epi32(decodePair(elements)), swapPair));
        inFlight::PortableCodec::decode(groups, elements, count % 2);
    }
    static void encode(long double* elements, const std::int32_t* groups, std::size_t count) {
        const std::size_t pairs = count / 2;
        const std::int32_t* const top = groups + count;
        for (std::size_t p = 0; p < pairs; ++p, elements += 2) {
            const __m128i pair =
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top - 2 * (p + 1)));
            encodePair(elements, _mm_cvtepi32_pd(_mm_shuffle_epi32(pair, swapPair)));
        }
        inFlight::PortableCodec::encode(elements, groups, count % 2);
    }
};

} // namespace

unsigned sse2Row(long double* r, const long double* a, std::size_t count, unsigned carry) {
    assert(carry <= 1);
    const __m128d half = _mm_set1_pd(groupBase / 2), b = _mm_set1_pd(groupBase),
                  one = _mm_set1_pd(1);
    // Out of the pair before, in the upper lane.
    __m128d carries = _mm_set_pd(carry, 0);
    const std::size_t pairs = count / 2;
    for (std::size_t p = 0; p < pairs; ++p, a += 2, r += 2) {
        const __m128d x = decodePair(a);
        const __m128d out = _mm_and_pd(_mm_cmpge_pd(x, half), one);
        // Into the lower group the carry out of the pair before, into the
        // upper one that out of the lower.
        const __m128d in = _mm_shuffle_pd(carries, out, 1);
        carries = out;
        encodePair(r, _mm_add_pd(_mm_sub_pd(_mm_add_pd(x, x), _mm_mul_pd(out, b)), in));
    }
    const unsigned out = _mm_cvtsd_f64(_mm_unpackhi_pd(carries, carries)) > 0;
    return portableRow(r, a, count % 2, out);
}

std::size_t sse2Doublings(long double* x, std::size_t count, std::uint32_t times, Shape shape,
                          std::int32_t* scratch) {
    return inFlight::doublings<Sse2Codec>(x, count, times, shape, scratch);
}

} // namespace doubling
