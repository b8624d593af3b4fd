// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

// The x86-64 paths of the doubling, and what this processor needs for them.

#include "DoublingX86.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace doubling {

// Checked on whole numbers up to B.
bool longDoubleIsX87Extended() {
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

const char* whySse2Unusable() {
    return longDoubleIsX87Extended() ? nullptr : otherLayout;
}

const char* whyAvx2Unusable() {
    // Also when called before the constructors, which would do it.
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("avx2"))
        return "the processor has no AVX2";
    return whySse2Unusable();
}

} // namespace

std::span<const CodePath> platformPaths() {
    static const CodePath x86[] = {
        {"SSE2", sse2Row, sse2Doublings, whySse2Unusable()},
        {"AVX2", avx2Row, avx2Doublings, whyAvx2Unusable()},
    };
    return x86;
}

} // namespace doubling
