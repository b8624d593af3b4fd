// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

// Where the build knows no faster row for the processor and number format,
// the portable row alone.

#include "Doubling.h"

namespace doubling {

std::span<const CodePath> platformPaths() {
    return {};
}

} // namespace doubling
