# SPDX-FileCopyrightText: The Ackermann developers
# SPDX-License-Identifier: MIT

# What every cross build with Debian's cross compilers shares. The file of
# each architecture sets, before it includes this one:
#   ackermann_debian_arch  Debian's name of the architecture (arm64, i386 ...)
#   ackermann_gnu_type     the cross compiler's prefix (aarch64-linux-gnu ...)
#   ackermann_multiarch    the folder of its libraries under /usr/lib
#   ackermann_qemu         qemu-user's program for it
#   CMAKE_SYSTEM_PROCESSOR
#
# The target's libraries come from Debian's packages of that architecture,
# installed beside the build machine's own (multiarch). Where they cannot be
# installed, ACKERMANN_TARGET_PACKAGES names a folder into which they were
# unpacked (dpkg -x): scripts/test-architectures does either.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${ackermann_gnu_type}-gcc)
set(CMAKE_CXX_COMPILER ${ackermann_gnu_type}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${ackermann_multiarch})
# dpkg-buildflags gives the hardening flags of the target.
set(ENV{DEB_HOST_ARCH} ${ackermann_debian_arch})

set(ACKERMANN_TARGET_PACKAGES "" CACHE PATH
    "Folder into which the target's Debian packages were unpacked, where multiarch cannot install them")
# The configure checks read this file anew, in projects of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ACKERMANN_TARGET_PACKAGES)
set(CMAKE_FIND_ROOT_PATH / ${ACKERMANN_TARGET_PACKAGES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the target's .pc files, not the build machine's.
set(pc_dirs /usr/lib/${ackermann_multiarch}/pkgconfig /usr/share/pkgconfig)
if(ACKERMANN_TARGET_PACKAGES)
    set(pc_dirs ${ACKERMANN_TARGET_PACKAGES}/usr/lib/${ackermann_multiarch}/pkgconfig)
    set(ENV{PKG_CONFIG_SYSROOT_DIR} ${ACKERMANN_TARGET_PACKAGES})
    # Debian keeps architecture-dependent headers (gmp.h) in a folder of the
    # architecture, which the compiler searches only under /usr/include.
    string(APPEND CMAKE_CXX_FLAGS_INIT " -isystem ${ACKERMANN_TARGET_PACKAGES}/usr/include/${ackermann_multiarch}")
endif()
list(JOIN pc_dirs : pc_dirs)
set(ENV{PKG_CONFIG_LIBDIR} ${pc_dirs})

# Qt's code generators (moc, uic, rcc) run on the build machine: the
# build machine's own Qt has them.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)

# The target's programs, tests included, run under qemu-user. It takes the
# target's C library from multiarch when that is installed, else from the
# cross compiler's own: the two may be of different releases, and a program
# must meet the dynamic loader that belongs to its C library.
if(EXISTS /usr/lib/${ackermann_multiarch}/libc.so.6)
    set(emulator_root /)
else()
    set(emulator_root /usr/${ackermann_gnu_type})
endif()
find_program(ACKERMANN_QEMU ${ackermann_qemu} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ACKERMANN_QEMU} -L ${emulator_root})
