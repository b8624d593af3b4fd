# SPDX-FileCopyrightText: The Ackermann developers
# SPDX-License-Identifier: MIT

# Cross build for Debian's ppc64el, tested under qemu-user.
#
# Debian's long double there is IBM's double-double, which the long numbers
# cannot take (cmake/LongDouble.cmake refuses it); GCC's -mabi=ieeelongdouble
# makes it IEEE quad, the long double that Fedora made the default for
# ppc64le. The C library's headers then redirect printf and the maths
# functions to their IEEE quad entries (__snprintf_chkieee128,
# __truncieee128), which the program's numbers are written and rounded with.
# Debian's libstdc++ is built for double-double, and of its IEEE quad
# entries, writing a long double to a stream calls an empty slot of the
# locale's facet and crashes: the program never does, and the tests have
# GoogleTest print the long doubles of a failing comparison with printf.
set(ackermann_debian_arch ppc64el)
set(ackermann_gnu_type powerpc64le-linux-gnu)
set(ackermann_multiarch powerpc64le-linux-gnu)
set(ackermann_qemu qemu-ppc64le-static)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(CMAKE_CXX_FLAGS_INIT -mabi=ieeelongdouble)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
