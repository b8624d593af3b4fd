# SPDX-FileCopyrightText: The Ackermann developers
# SPDX-License-Identifier: MIT

# Cross build for Debian's s390x, tested under qemu-user.
set(ackermann_debian_arch s390x)
set(ackermann_gnu_type s390x-linux-gnu)
set(ackermann_multiarch s390x-linux-gnu)
set(ackermann_qemu qemu-s390x-static)
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
