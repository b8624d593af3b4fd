// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "Stacks.h"

namespace stacks {

// Where the C library cannot tell, only the evaluator's depth bound ends a
// deep recursion.
Extent currentThread() {
    return {};
}

std::size_t mainThreadLimit() {
    return 0;
}

} // namespace stacks
