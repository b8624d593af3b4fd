// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "DoublingX86.h"

#include "DoublingInFlight.h"

#include <immintrin.h>

#include <cassert>
#include <cstdint>

namespace doubling {

namespace {

// Four groups a step, their lanes in the order 0, 2, 1, 3, in which
// overlapping loads and blends gather the significands and the exponent
// words without shuffles, and the packing on the way out puts them back.

constexpr short biasDifference = 16383 - 1023;

// 32 bytes from `offset` bytes past the element x.
__attribute__((target("avx2"))) inline __m256i load(const long double* x, int offset) {
    return _mm256_loadu_si256(
        reinterpret_cast<const __m256i*>(reinterpret_cast<const char*>(x) + offset));
}

// Twice the groups of a[0] .. a[3] as doubles, in the lanes' order.
//
// Taking off 16383 - 1023 from the exponent gives the double's exponent of
// 2 a[g], as the significand shifted down by 11 brings its integer bit in;
// the subtraction, word by word, saturates, so zero's exponent stays 0, and
// the shift by 52 keeps of each exponent qword the exponent alone, with the
// sign bit 0.
__attribute__((target("avx2"))) inline __m256d decodeDoubled(const long double* a) {
    constexpr int lanes1And3 = 0b11001100;
    const __m256i significands = _mm256_blend_epi32(load(a, 0), load(a + 2, -8), lanes1And3);
    const __m256i exponents = _mm256_blend_epi32(load(a, 8), load(a + 2, 0), lanes1And3);
    return _mm256_castsi256_pd(_mm256_add_epi64(
        _mm256_srli_epi64(significands, 11),
        _mm256_slli_epi64(_mm256_subs_epu16(exponents, _mm256_set1_epi16(biasDifference)), 52)));
}

// Writes four whole numbers from 0 to B - 1, as doubles in the lanes'
// order, to r[0] .. r[3]. The sign of the 16-bit word that holds a double's
// sign, its exponent and four bits of its fraction tells zero from the
// rest, as the integer bit and the bias difference go only into the others.
__attribute__((target("avx2"))) inline void encode(long double* r, __m256d groups) {
    const __m256i biasWords = _mm256_set1_epi16(biasDifference);
    const __m256i s = _mm256_castpd_si256(groups);
    const __m256i significands = _mm256_or_si256(
        _mm256_slli_epi64(s, 11), _mm256_sign_epi16(_mm256_set1_epi64x(INT64_MIN), s));
    const __m256i exponent = _mm256_srli_epi64(s, 52);
    const __m256i exponents = _mm256_add_epi16(exponent, _mm256_sign_epi16(biasWords, exponent));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r),
                        _mm256_unpacklo_epi64(significands, exponents));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r + 2),
                        _mm256_unpackhi_epi64(significands, exponents));
}

// The lanes' order 0, 2, 1, 3 to and from the groups' order top first,
// 3, 2, 1, 0: the same exchange of the outer two.
constexpr int swapOuter = _MM_SHUFFLE(0, 2, 1, 3);

// Four elements a step, the last element into the first group, as
// DoublingInFlight.h takes them; the rest left to the portable codec.
struct Avx2Codec {
    __attribute__((target("avx2"))) static void
    decode(std::int32_t* groups, const long double* elements, std::size_t count) {
        const std::size_t steps = count / 4;
        std::int32_t* const top = groups + count;
        for (std::size_t step = 0; step < steps; ++step, elements += 4) {
            const __m128i doubled = _mm256_cvttpd_epi32(decodeDoubled(elements));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(top - 4 * (step + 1)),
                             _mm_srli_epi32(_mm_shuffle_epi32(doubled, swapOuter), 1));
        }
        inFlight::PortableCodec::decode(groups, elements, count % 4);
    }
    __attribute__((target("avx2"))) static void
    encode(long double* elements, const std::int32_t* groups, std::size_t count) {
        const std::size_t steps = count / 4;
        const std::int32_t* const top = groups + count;
        for (std::size_t step = 0; step < steps; ++step, elements += 4) {
            const __m128i lanes = _mm_shuffle_epi32(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(top - 4 * (step + 1))), swapOuter);
            doubling::encode(elements, _mm256_cvtepi32_pd(lanes));
        }
        inFlight::PortableCodec::encode(elements, groups, count % 4);
    }
};

} // namespace

__attribute__((target("avx2"))) unsigned avx2Row(long double* r, const long double* a,
                                                 std::size_t count, unsigned carry) {
    assert(carry <= 1);
    const __m256d b = _mm256_set1_pd(groupBase), one = _mm256_set1_pd(1);
    // Lane 0 carries into the step's group 0.
    __m256d carries = _mm256_set_pd(0, 0, 0, carry);
    const std::size_t steps = count / 4;
    for (std::size_t step = 0; step < steps; ++step, a += 4, r += 4) {
        const __m256d doubled = decodeDoubled(a);
        const __m256d carrying = _mm256_cmp_pd(doubled, b, _CMP_GE_OQ);
        // The carries out of the groups 3, 1, 0, 2, which go into the
        // groups 0 of the next step, 2, 1 and 3.
        const __m256d shifted =
            _mm256_permute4x64_pd(_mm256_and_pd(carrying, one), _MM_SHUFFLE(1, 0, 2, 3));
        const __m256d in = _mm256_blend_pd(shifted, carries, 1);
        carries = shifted;
        encode(r, _mm256_add_pd(_mm256_sub_pd(doubled, _mm256_and_pd(carrying, b)), in));
    }
    const unsigned out = _mm256_cvtsd_f64(carries) > 0;
    return portableRow(r, a, count % 4, out);
}

// The doublings in flight in AVX2 registers too, eight groups a step.
__attribute__((target("avx2"))) std::size_t avx2Doublings(long double* x, std::size_t count,
                                                          std::uint32_t times, Shape shape,
                                                          std::int32_t* scratch) {
    return inFlight::doublings<Avx2Codec>(x, count, times, shape, scratch);
}

} // namespace doubling
