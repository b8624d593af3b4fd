#include "DoublingX86.h"

#include <immintrin.h>

#include <cstdint>

namespace doubling {

namespace {

// 32 bytes from `offset` bytes past the element x.
__attribute__((target("avx2"))) __m256i load(const long double* x, int offset) {
    return _mm256_loadu_si256(
        reinterpret_cast<const __m256i*>(reinterpret_cast<const char*>(x) + offset));
}

} // namespace

// Four groups a step, their lanes in the order 0, 2, 1, 3, in which
// overlapping loads and blends gather the significands and the exponent
// words without shuffles, and the packing on the way out puts them back.
//
// Taking off 16383 - 1023 from the exponent gives the double's exponent of
// 2 a[g], as the significand shifted down by 11 brings its integer bit in;
// the subtraction, word by word, saturates, so zero's exponent stays 0, and
// the shift by 52 keeps of each exponent qword the exponent alone, with the
// sign bit 0. On the way out, the sign of the 16-bit word that holds a
// double's sign, its exponent and four bits of its fraction tells zero from
// the rest, as the integer bit and the bias difference go only into the
// others.
__attribute__((target("avx2"))) unsigned avx2Row(long double* r, const long double* a,
                                                 std::size_t count, unsigned carry) {
    constexpr short biasDifference = 16383 - 1023;
    const __m256i biasWords = _mm256_set1_epi16(biasDifference);
    const __m256i integerBitWord = _mm256_set1_epi64x(INT64_MIN);
    const __m256d b = _mm256_set1_pd(groupBase), one = _mm256_set1_pd(1);
    // Lane 0 carries into the step's group 0.
    __m256d carries = _mm256_set_pd(0, 0, 0, carry);
    const std::size_t steps = count / 4;
    for (std::size_t step = 0; step < steps; ++step, a += 4, r += 4) {
        constexpr int lanes1And3 = 0b11001100;
        const __m256i significands = _mm256_blend_epi32(load(a, 0), load(a + 2, -8), lanes1And3);
        const __m256i exponents = _mm256_blend_epi32(load(a, 8), load(a + 2, 0), lanes1And3);
        const __m256d doubled = _mm256_castsi256_pd(
            _mm256_add_epi64(_mm256_srli_epi64(significands, 11),
                             _mm256_slli_epi64(_mm256_subs_epu16(exponents, biasWords), 52)));

        const __m256d carrying = _mm256_cmp_pd(doubled, b, _CMP_GE_OQ);
        // The carries out of the groups 3, 1, 0, 2, which go into the
        // groups 0 of the next step, 2, 1 and 3.
        const __m256d shifted =
            _mm256_permute4x64_pd(_mm256_and_pd(carrying, one), _MM_SHUFFLE(1, 0, 2, 3));
        const __m256d in = _mm256_blend_pd(shifted, carries, 1);
        carries = shifted;
        const __m256i s = _mm256_castpd_si256(
            _mm256_add_pd(_mm256_sub_pd(doubled, _mm256_and_pd(carrying, b)), in));

        const __m256i significandsOut =
            _mm256_or_si256(_mm256_slli_epi64(s, 11), _mm256_sign_epi16(integerBitWord, s));
        const __m256i exponent = _mm256_srli_epi64(s, 52);
        const __m256i exponentsOut =
            _mm256_add_epi16(exponent, _mm256_sign_epi16(biasWords, exponent));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(r),
                            _mm256_unpacklo_epi64(significandsOut, exponentsOut));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(r + 2),
                            _mm256_unpackhi_epi64(significandsOut, exponentsOut));
    }
    const unsigned out = _mm256_cvtsd_f64(carries) > 0;
    return portableRow(r, a, count % 4, out);
}

} // namespace doubling
