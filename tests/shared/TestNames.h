// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#pragma once

// Names of the rows of GoogleTest's parameterized tests, as the last argument
// of INSTANTIATE_TEST_SUITE_P.

#include <gtest/gtest.h>

#include <string>

// A row by the `name` of its case.
inline constexpr auto byName = [](const auto& info) { return std::string(info.param.name); };

// A row by the case's inputs x and y: "AK_4_2".
inline constexpr auto byInputs = [](const auto& info) {
    return "AK_" + std::to_string(info.param.x) + "_" + std::to_string(info.param.y);
};
