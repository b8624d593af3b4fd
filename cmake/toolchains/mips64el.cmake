# SPDX-FileCopyrightText: The Ackermann developers
# SPDX-License-Identifier: MIT

# Cross build for Debian's mips64el, tested under qemu-user.
set(ackermann_debian_arch mips64el)
set(ackermann_gnu_type mips64el-linux-gnuabi64)
set(ackermann_multiarch mips64el-linux-gnuabi64)
set(ackermann_qemu qemu-mips64el-static)
set(CMAKE_SYSTEM_PROCESSOR mips64)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
