// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "AddressSpace.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

void spareAddressSpace(std::size_t threadStack) {
    // A thread's own malloc arena reserves 64 MiB, which a limit counts in
    // full.
    mallopt(M_ARENA_MAX, 1);
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return;
    pthread_attr_setstacksize(&attributes, threadStack);
    pthread_setattr_default_np(&attributes);
    pthread_attr_destroy(&attributes);
}

bool addressSpaceBelow(std::size_t floor) {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    return limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < floor;
}
