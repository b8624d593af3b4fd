// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "AddressSpace.h"

// Where the C library offers no way to set the threads' stacks or to read the
// limit, the system's defaults stand and the program tries to start.

void spareAddressSpace(std::size_t) {}

bool addressSpaceBelow(std::size_t) {
    return false;
}
