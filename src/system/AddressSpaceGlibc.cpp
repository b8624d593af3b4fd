// SPDX-FileCopyrightText: The Ackermann developers
// SPDX-License-Identifier: MIT

#include "AddressSpace.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

namespace {

// What the window, AK(4, 2) and the end need under `ulimit -v`, most of it
// the shared libraries' mappings, measured with Debian 12's Qt and an
// accessibility bus, and a margin for other versions, themes and fonts.
// The measurement stands in docs/benchmark.md.
constexpr rlim_t addressSpaceFloor = rlim_t{112} << 20;

} // namespace

void spareAddressSpace() {
    // A thread's own malloc arena reserves 64 MiB, which a limit counts in
    // full.
    mallopt(M_ARENA_MAX, 1);
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return;
    pthread_attr_setstacksize(&attributes, stacks::threadSize);
    pthread_setattr_default_np(&attributes);
    pthread_attr_destroy(&attributes);
}

bool addressSpaceTooSmall() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    return limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < addressSpaceFloor;
}
