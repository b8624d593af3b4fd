#include "DoublingX86.h"

#include <emmintrin.h>

#include <cstdint>

namespace doubling {

unsigned sse2Row(long double* r, const long double* a, std::size_t count, unsigned carry) {
    constexpr int biasDifference = 16383 - 1023;
    const __m128i integerBit = _mm_set1_epi64x(INT64_MIN);
    const __m128d half = _mm_set1_pd(groupBase / 2), b = _mm_set1_pd(groupBase),
                  one = _mm_set1_pd(1);
    const __m128d zero = _mm_setzero_pd();
    // Out of the pair before, in the upper lane.
    __m128d carries = _mm_set_pd(carry, 0);
    const std::size_t pairs = count / 2;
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
    const unsigned out = _mm_cvtsd_f64(_mm_unpackhi_pd(carries, carries)) > 0;
    return portableRow(r, a, count % 2, out);
}

} // namespace doubling
