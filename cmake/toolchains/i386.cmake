# SPDX-FileCopyrightText: The Ackermann developers
# SPDX-License-Identifier: MIT

# Cross build for Debian's i386, tested under qemu-user.
set(ackermann_debian_arch i386)
set(ackermann_gnu_type i686-linux-gnu)
set(ackermann_multiarch i386-linux-gnu)
set(ackermann_qemu qemu-i386-static)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
