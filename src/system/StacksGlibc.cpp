// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "Stacks.h"

#include <pthread.h>
#include <sys/resource.h>

namespace stacks {

// Asks the C library for the calling thread's stack and the system for the soft stack limit; a
// failed query gives zeros, which mean unknown and not a size.
Extent currentThread() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return {};
    void* lowest = nullptr;
    std::size_t size = 0;
    pthread_attr_getstack(&attributes, &lowest, &size);
    // pthread_getattr_np may have allocated memory within attributes, which this frees.
    pthread_attr_destroy(&attributes);
    return {reinterpret_cast<std::uintptr_t>(lowest), size};
}

std::size_t mainThreadLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 0;
    return limit.rlim_cur;
}

} // namespace stacks
