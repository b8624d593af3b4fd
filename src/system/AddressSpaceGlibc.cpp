#include "AddressSpace.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

namespace {

// The window, AK(4, 2) and the end worked under `ulimit -v` from 91 MiB on
// with Debian 12's Qt 6.4 and an accessibility bus, and failed in Qt below;
// most of it is the shared libraries' mappings. The rest is the margin for
// other versions, themes and fonts.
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
