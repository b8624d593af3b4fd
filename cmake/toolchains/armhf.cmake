# SPDX-FileCopyrightText: The Ackermann developers
# SPDX-License-Identifier: MIT

# Cross build for Debian's armhf, whose long double is double: configure
# refuses it, as the long numbers cannot be held there.
set(ackermann_debian_arch armhf)
set(ackermann_gnu_type arm-linux-gnueabihf)
set(ackermann_multiarch arm-linux-gnueabihf)
set(ackermann_qemu qemu-arm-static)
set(CMAKE_SYSTEM_PROCESSOR arm)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
