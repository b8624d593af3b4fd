# SPDX-FileCopyrightText: The Ackermann developers
# SPDX-License-Identifier: MIT

# The platform that the build is for, and the units that it compiles for
# it: every choice of a unit by the processor, the number format, the C
# library, the system or the windowing system stands here. Each such seam
# has a portable interface, a header, and a unit per platform that offers
# what it needs; where a platform offers nothing, the seam's unit that does
# nothing, named ...None.cpp, stands in. The facts are found by compiling
# alone, without running a program of the target, so that they hold when
# cross compiling.
#
# The facts:
#   ACKERMANN_LONG_DOUBLE       long double's format: x87, quad or other
#   ACKERMANN_LONG_DOUBLE_SIZE  its size in bytes (cmake/LongDouble.cmake)
#   ACKERMANN_X86_64            whether the compiler makes code for x86-64
#   ACKERMANN_GLIBC             whether the C library is glibc
#   ACKERMANN_X11               whether the window reaches X11, through xcb
#   CMAKE_SYSTEM_NAME, UNIX     the system, as CMake names it
#
# The choices, each the units of one seam in the folder that holds it:
#   ACKERMANN_DOUBLING_UNITS         src/core: the doubling rows beside the
#                                    portable one
#   ACKERMANN_ADDRESS_SPACE_UNIT     src/system: the threads' stacks and
#                                    heaps, and the check of the address
#                                    space at start
#   ACKERMANN_STACKS_UNIT            src/system: the calling thread's stack
#                                    and the limit on the main thread's
#   ACKERMANN_FILE_SIZE_LIMIT_UNIT   src/system: the signal of the file size
#                                    limit
#   ACKERMANN_RUNNING_PROGRAM_UNIT   src/launch: the running program's file
#   ACKERMANN_CLOSE_REQUEST_UNIT     src/window: the window manager's close
#                                    requests
#   ACKERMANN_KEY_REPEAT_UNIT        src/window: a held key's repeats
#   ACKERMANN_DISPLAY_ANSWER_UNIT    src/window: whether the X display
#                                    answers at all
#   ACKERMANN_WINDOW_MANAGER_UNIT    tests/window: the window manager's
#                                    close request, which a test sends
#   ACKERMANN_REFUSING_HEAP_UNIT     tests/errors: a heap that refuses, in
#                                    the place of the C library's; none
#                                    where it has no place to take, and its
#                                    test is not built
# and the target ackermann_windowing_system, the windowing system's
# libraries, which the window and its tests link.

# First, so that a target whose long double cannot hold the long numbers is
# refused before anything else is looked for.
include(${CMAKE_CURRENT_LIST_DIR}/LongDouble.cmake)

block()
    include(CheckCXXSourceCompiles)
    set(CMAKE_TRY_COMPILE_CONFIGURATION "${CMAKE_BUILD_TYPE}")
    set(CMAKE_REQUIRED_QUIET ON)
    # Checked anew at each configure, as a flag such as -m32 may have
    # changed it.
    unset(ACKERMANN_X86_64 CACHE)
    check_cxx_source_compiles([[
        #if !defined(__x86_64__)
        #error "not x86-64"
        #endif
        int main() {}
    ]] ACKERMANN_X86_64)
endblock()

include(CheckCXXSymbolExists)
check_cxx_symbol_exists(__GLIBC__ "climits" ACKERMANN_GLIBC)

set(ACKERMANN_X11 OFF)
if(ACKERMANN_WINDOW)
    pkg_check_modules(XCB IMPORTED_TARGET xcb xcb-xkb)
    set(ACKERMANN_X11 ${XCB_FOUND})
endif()

# The doubling's rows for the processor and the number format: on x86-64,
# SSE2 and AVX2 on the x87 format in 16 bytes; the integer row on IEEE quad.
if(ACKERMANN_X86_64 AND ACKERMANN_LONG_DOUBLE STREQUAL "x87" AND ACKERMANN_LONG_DOUBLE_SIZE EQUAL 16)
    set(ACKERMANN_DOUBLING_UNITS DoublingX86.cpp DoublingX86.h DoublingSse2.cpp DoublingAvx2.cpp)
elseif(ACKERMANN_LONG_DOUBLE STREQUAL "quad" AND ACKERMANN_LONG_DOUBLE_SIZE EQUAL 16)
    set(ACKERMANN_DOUBLING_UNITS DoublingQuad.cpp)
else()
    set(ACKERMANN_DOUBLING_UNITS DoublingNone.cpp)
endif()

# glibc sets the threads' stacks and heaps, reads the limit on the address
# space and tells the calling thread's stack.
if(ACKERMANN_GLIBC)
    set(ACKERMANN_ADDRESS_SPACE_UNIT AddressSpaceGlibc.cpp)
    set(ACKERMANN_STACKS_UNIT StacksGlibc.cpp)
else()
    set(ACKERMANN_ADDRESS_SPACE_UNIT AddressSpaceNone.cpp)
    set(ACKERMANN_STACKS_UNIT StacksNone.cpp)
endif()

# POSIX ends a program with a signal for a file beyond the size limit,
# which the window's save and the command line's output ignore.
if(UNIX)
    set(ACKERMANN_FILE_SIZE_LIMIT_UNIT FileSizeLimitPosix.cpp)
else()
    set(ACKERMANN_FILE_SIZE_LIMIT_UNIT FileSizeLimitNone.cpp)
endif()

# Linux names the running program's file, beside which the command finds
# the window program.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(ACKERMANN_RUNNING_PROGRAM_UNIT RunningProgramLinux.cpp)
else()
    set(ACKERMANN_RUNNING_PROGRAM_UNIT RunningProgramNone.cpp)
endif()

# On X11, xcb shows the window manager's close requests and the keys that
# Qt drops, XKB sends a held key's repeats without releases, and a display
# is asked whether it answers before Qt waits for it. The window's tests
# send close requests through xcb as well.
if(ACKERMANN_X11)
    set(ACKERMANN_CLOSE_REQUEST_UNIT CloseRequestX11.cpp)
    set(ACKERMANN_KEY_REPEAT_UNIT KeyRepeatX11.cpp)
    set(ACKERMANN_DISPLAY_ANSWER_UNIT DisplayAnswerX11.cpp)
    set(ACKERMANN_WINDOW_MANAGER_UNIT WindowManagerX11.cpp)
else()
    set(ACKERMANN_CLOSE_REQUEST_UNIT CloseRequestNone.cpp)
    set(ACKERMANN_KEY_REPEAT_UNIT KeyRepeatNone.cpp)
    set(ACKERMANN_DISPLAY_ANSWER_UNIT DisplayAnswerNone.cpp)
    set(ACKERMANN_WINDOW_MANAGER_UNIT WindowManagerNone.cpp)
endif()
if(ACKERMANN_WINDOW)
    add_library(ackermann_windowing_system INTERFACE)
    if(ACKERMANN_X11)
        target_link_libraries(ackermann_windowing_system INTERFACE PkgConfig::XCB)
    endif()
endif()

# The tests' heap that refuses takes malloc's place and calls glibc's
# allocator by the names that glibc keeps for such stand-ins; under a
# sanitizer, whose allocator holds that place already, there is none.
set(ACKERMANN_REFUSING_HEAP_UNIT "")
if(ACKERMANN_GLIBC AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
    set(ACKERMANN_REFUSING_HEAP_UNIT RefusingHeapGlibc.cpp)
endif()

set(units ${ACKERMANN_DOUBLING_UNITS} ${ACKERMANN_ADDRESS_SPACE_UNIT} ${ACKERMANN_STACKS_UNIT}
    ${ACKERMANN_FILE_SIZE_LIMIT_UNIT} ${ACKERMANN_RUNNING_PROGRAM_UNIT})
if(ACKERMANN_WINDOW)
    list(APPEND units ${ACKERMANN_CLOSE_REQUEST_UNIT} ${ACKERMANN_KEY_REPEAT_UNIT}
        ${ACKERMANN_DISPLAY_ANSWER_UNIT})
endif()
if(BUILD_TESTING AND ACKERMANN_WINDOW)
    list(APPEND units ${ACKERMANN_WINDOW_MANAGER_UNIT} ${ACKERMANN_REFUSING_HEAP_UNIT})
endif()
list(FILTER units INCLUDE REGEX "[.]cpp$")
list(JOIN units " " units)
message(STATUS "Platform: ${CMAKE_SYSTEM_NAME}, long double ${ACKERMANN_LONG_DOUBLE} in "
    "${ACKERMANN_LONG_DOUBLE_SIZE} bytes; its units: ${units}")
