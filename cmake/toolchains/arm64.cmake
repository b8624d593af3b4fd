# SPDX-FileCopyrightText: The Ackermann developers
# SPDX-License-Identifier: MIT

# Cross build for Debian's arm64, tested under qemu-user.
set(ackermann_debian_arch arm64)
set(ackermann_gnu_type aarch64-linux-gnu)
set(ackermann_multiarch aarch64-linux-gnu)
set(ackermann_qemu qemu-aarch64-static)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
