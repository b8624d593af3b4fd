#include "Doubling.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace doubling {

unsigned portableRow(long double* r, const long double* a, std::size_t count, unsigned carry) {
    // Indexed by 2 * carry out + carry in; exact in a double.
    static constexpr double added[4] = {0, 1, -B, -B + 1};
    // Two groups a round share one load of B / 2 onto the x87 stack.
#pragma GCC unroll 2
    for (std::size_t g = 0; g < count; ++g) {
        const long double x = a[g];
        const unsigned out = x >= B / 2;
        r[g] = (x + x) + added[2 * out + carry];
        carry = out;
    }
    return carry;
}

#if defined(__x86_64__)
// Checked on whole numbers up to B.
bool extendedAsStated() {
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
}

namespace {

const char* const otherLayout = "the 80-bit elements do not lie in memory as this row takes them";

const char* sse2Lacking() {
    return extendedAsStated() ? nullptr : otherLayout;
}

const char* avx2Lacking() {
    // Also when called before the constructors, which would do it.
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2"))
        return "the processor has no AVX2";
    return sse2Lacking();
}

} // namespace
#endif

std::span<const Path> paths() {
    static const Path all[] = {
        {"portable", portableRow, nullptr},
#if defined(__x86_64__)
        {"SSE2", sse2Row, sse2Lacking()},
        {"AVX2", avx2Row, avx2Lacking()},
#endif
    };
    return all;
}

const Path& chosenPath() {
    static const Path& chosen = *std::find_if(paths().rbegin(), paths().rend(),
                                              [](const Path& path) { return !path.lacking; });
    return chosen;
}

} // namespace doubling
