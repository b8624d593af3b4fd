// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// Long numbers compared element by element, in value and in the bits that
// hold each value, and the doubling done on plain integers to compare with.

#include "LangZahlRechnen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

inline std::string show(const TFeld& x) {
    std::string text = "[";
    for (std::size_t i = 0; i < x.size(); ++i)
        text += (i ? ", " : "") + std::to_string(static_cast<long long>(x[i]));
    return text + "]";
}

// The bytes of an element that hold its value: the first ten in the x87
// extended format, whose 64-bit significand has its integer bit, and the
// rest padding; all of them in IEEE quad.
inline constexpr std::size_t valueBytes =
    std::numeric_limits<long double>::digits == 64 ? 10 : sizeof(long double);

// The bytes of each element that hold its value, in hex: numbers with the
// same text are the same bit for bit, not only in value.
inline std::string encoding(const TFeld& x) {
    std::string text;
    for (const long double& element : x) {
        unsigned char bytes[valueBytes];
        std::memcpy(bytes, &element, sizeof bytes);
        for (const unsigned char byte : bytes) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", byte);
            text += hex;
        }
        text += ' ';
    }
    return text;
}

// The values of the elements, and then the bits that hold them.
inline void expectElements(const TFeld& actual, const TFeld& expected,
                           const std::string& form = "") {
    EXPECT_EQ(show(actual), show(expected)) << form;
    if (show(actual) == show(expected)) {
        EXPECT_EQ(encoding(actual), encoding(expected)) << form;
    }
}

// Doubles the groups, least significant first, in place, with a new group
// for the final carry: the written-out steps of a product by 2.
inline void doubleGroups(std::vector<std::int64_t>& groups) {
    std::int64_t carry = 0;
    for (std::int64_t& group : groups) {
        const std::int64_t doubled = 2 * group + carry;
        carry = doubled >= groupBase ? 1 : 0;
        group = doubled - carry * groupBase;
    }
    if (carry > 0)
        groups.push_back(carry);
}
