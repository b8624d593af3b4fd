// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "DoublingX86.h"

#include "DoublingInFlight.h"

#include <immintrin.h>

#include <algorithm>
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

// Four elements a step, the first element into the first group, as the
// blocks in lanes below take them.
constexpr int inOrder = _MM_SHUFFLE(3, 1, 2, 0);

__attribute__((target("avx2"))) void decodeUpwards(std::int32_t* groups,
                                                   const long double* elements, std::size_t count) {
    const std::size_t steps = count / 4;
    for (std::size_t step = 0; step < steps; ++step, elements += 4, groups += 4) {
        const __m128i doubled = _mm256_cvttpd_epi32(decodeDoubled(elements));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(groups),
                         _mm_srli_epi32(_mm_shuffle_epi32(doubled, inOrder), 1));
    }
    for (std::size_t g = 0; g < count % 4; ++g)
        groups[g] = static_cast<std::int32_t>(elements[g]);
}

__attribute__((target("avx2"))) void encodeUpwards(long double* elements,
                                                   const std::int32_t* groups, std::size_t count) {
    const std::size_t steps = count / 4;
    for (std::size_t step = 0; step < steps; ++step, elements += 4, groups += 4) {
        const __m128i lanes =
            _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(groups)), inOrder);
        encode(elements, _mm256_cvtepi32_pd(lanes));
    }
    for (std::size_t g = 0; g < count % 4; ++g)
        elements[g] = groups[g];
}

// A block of many groups in eight lanes: the first eighth of the groups in
// the first lane of the vectors, the next eighth in the second, and so on,
// so that a group and the one below it stand in the same lane of two
// vectors, and a doubling takes five vector operations for eight groups and
// no shuffle. A tile of eight vectors of each lane stays in registers for
// all the doublings of a sweep; at each doubling the carries out of a
// tile's top vector go into the next tile's bottom one.
//
// Into a lane's bottom goes the carry out of the top of the lane below,
// known only once that lane is doubled. But after m doublings the group at
// a lane's top depends on the m groups below it alone: so the top k vectors
// of each lane, doubled on their own, give each carry out of the top for
// the k doublings of the sweep first, as the m-th doubling makes only the
// lowest m of them wrong.
namespace lanes {

constexpr std::size_t count = 8;
constexpr std::size_t tile = 8;
// The vectors of a lane from which the lanes take a block: those that give
// a sweep's carries, in whole tiles.
constexpr std::size_t least = 32;
static_assert(least >= maxInFlight && least % tile == 0);

constexpr std::int32_t half = groupBase / 2;

// The vectors of each lane for n groups and at least one 0 above them.
constexpr std::size_t length(std::size_t n) {
    return (n + count * tile) / (count * tile) * tile;
}

// One doubling of eight groups, each with the carry of the group below it
// where `below` is -1; `below` becomes where these carry.
__attribute__((target("avx2"))) inline __m256i doubled(__m256i groups, __m256i& below) {
    const __m256i carrying = _mm256_cmpgt_epi32(groups, _mm256_set1_epi32(half - 1));
    const __m256i taken = _mm256_and_si256(carrying, _mm256_set1_epi32(groupBase));
    const __m256i result =
        _mm256_sub_epi32(_mm256_sub_epi32(_mm256_add_epi32(groups, groups), taken), below);
    below = carrying;
    return result;
}

// Eight vectors of eight groups, rows into columns.
__attribute__((target("avx2"))) inline void transpose(__m256i (&r)[tile]) {
    const __m256i t0 = _mm256_unpacklo_epi32(r[0], r[1]), t1 = _mm256_unpackhi_epi32(r[0], r[1]);
    const __m256i t2 = _mm256_unpacklo_epi32(r[2], r[3]), t3 = _mm256_unpackhi_epi32(r[2], r[3]);
    const __m256i t4 = _mm256_unpacklo_epi32(r[4], r[5]), t5 = _mm256_unpackhi_epi32(r[4], r[5]);
    const __m256i t6 = _mm256_unpacklo_epi32(r[6], r[7]), t7 = _mm256_unpackhi_epi32(r[6], r[7]);
    const __m256i u0 = _mm256_unpacklo_epi64(t0, t2), u1 = _mm256_unpackhi_epi64(t0, t2);
    const __m256i u2 = _mm256_unpacklo_epi64(t1, t3), u3 = _mm256_unpackhi_epi64(t1, t3);
    const __m256i u4 = _mm256_unpacklo_epi64(t4, t6), u5 = _mm256_unpackhi_epi64(t4, t6);
    const __m256i u6 = _mm256_unpacklo_epi64(t5, t7), u7 = _mm256_unpackhi_epi64(t5, t7);
    constexpr int lowHalves = 0x20, highHalves = 0x31;
    r[0] = _mm256_permute2x128_si256(u0, u4, lowHalves);
    r[1] = _mm256_permute2x128_si256(u1, u5, lowHalves);
    r[2] = _mm256_permute2x128_si256(u2, u6, lowHalves);
    r[3] = _mm256_permute2x128_si256(u3, u7, lowHalves);
    r[4] = _mm256_permute2x128_si256(u0, u4, highHalves);
    r[5] = _mm256_permute2x128_si256(u1, u5, highHalves);
    r[6] = _mm256_permute2x128_si256(u2, u6, highHalves);
    r[7] = _mm256_permute2x128_si256(u3, u7, highHalves);
}

// What goes into each lane's bottom at each of the k doublings: the carries
// out of the lane below's top, and into the first lane none.
__attribute__((target("avx2"))) void carriesIntoLanes(__m256i* into, const std::int32_t* s,
                                                      std::size_t length, unsigned k) {
    const __m256i firsts = _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7),
                                              _mm256_set1_epi32(static_cast<int>(length)));
    __m256i tops[maxInFlight];
    for (unsigned j = 0; j < k; ++j)
        tops[j] = _mm256_i32gather_epi32(s + (length - k + j), firsts, 4);
    const __m256i fromTheLaneBelow = _mm256_setr_epi32(0, 0, 1, 2, 3, 4, 5, 6);
    for (unsigned m = 0;; ++m) {
        const __m256i carrying = _mm256_cmpgt_epi32(tops[k - 1], _mm256_set1_epi32(half - 1));
        into[m] = _mm256_blend_epi32(_mm256_permutevar8x32_epi32(carrying, fromTheLaneBelow),
                                     _mm256_setzero_si256(), 1);
        if (m + 1 == k)
            return;
        __m256i below = _mm256_cmpgt_epi32(tops[m], _mm256_set1_epi32(half - 1));
        for (unsigned j = m + 1; j < k; ++j)
            tops[j] = doubled(tops[j], below);
    }
}

// k doublings of the groups s[0] .. s[8 length - 1], the lowest first, in
// lanes of `length` vectors.
__attribute__((target("avx2"))) void doublings(std::int32_t* s, std::size_t length, unsigned k) {
    __m256i into[maxInFlight];
    carriesIntoLanes(into, s, length, k);
    for (std::size_t first = 0; first < length; first += tile) {
        __m256i r[tile];
#pragma GCC unroll 8
        for (std::size_t lane = 0; lane < count; ++lane)
            r[lane] =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + lane * length + first));
        transpose(r);
        for (unsigned d = 0; d < k; ++d) {
            __m256i below = into[d];
#pragma GCC unroll 8
            for (std::size_t v = 0; v < tile; ++v)
                r[v] = doubled(r[v], below);
            into[d] = below;
        }
        transpose(r);
#pragma GCC unroll 8
        for (std::size_t lane = 0; lane < count; ++lane)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(s + lane * length + first), r[lane]);
    }
}

} // namespace lanes

// The sweeps over a long number: it stays in the scratch, in lanes, from
// one sweep to the next, so that its elements are read once and written
// once.
__attribute__((target("avx2"))) std::size_t residentDoublings(long double* x, std::size_t count,
                                                              std::uint32_t times,
                                                              unsigned inFlight,
                                                              std::int32_t* scratch) {
    decodeUpwards(scratch, x, count);
    for (; times > 0; times -= std::min(times, inFlight)) {
        const std::size_t length = lanes::length(count + 1);
        std::fill(scratch + count, scratch + lanes::count * length, 0);
        lanes::doublings(scratch, length, std::min(times, inFlight));
        if (scratch[count] != 0)
            ++count;
    }
    encodeUpwards(x, scratch, count + 1);
    return count;
}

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

// The doublings in flight in AVX2 registers too, eight groups a step, a
// long block in lanes.
__attribute__((target("avx2"))) std::size_t avx2Doublings(long double* x, std::size_t count,
                                                          std::uint32_t times, Shape shape,
                                                          std::int32_t* scratch) {
    // A short number in blocks, as the other paths take it, until it is
    // long enough for lanes.
    for (; times > 0 && lanes::length(count + 1) < lanes::least;
         times -= std::min(times, shape.inFlight))
        count = inFlight::sweep<Avx2Codec>(x, count, std::min(times, shape.inFlight),
                                           shape.blockGroups, scratch);
    if (times > 0)
        count = residentDoublings(x, count, times, shape.inFlight, scratch);
    return count;
}

} // namespace doubling
