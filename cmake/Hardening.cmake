# SPDX-FileCopyrightText: The Ackermann developers
# SPDX-License-Identifier: MIT

# Debian's hardening flags, as dpkg-buildflags gives them, for every target:
# the stack protector, checked libc calls, format checks, and relocations
# all bound at start and then made read-only. Debian's compiler makes
# position-independent executables by default, so dpkg-buildflags names no
# flag for that.
#
# _FORTIFY_SOURCE needs the optimizer and warns without it, so unoptimized
# builds go without the flags unless asked.
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    set(hardening_default ON)
else()
    set(hardening_default OFF)
endif()
option(ACKERMANN_HARDENING "Compile and link with Debian's hardening flags" ${hardening_default})
if(NOT ACKERMANN_HARDENING)
    return()
endif()

find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
    message(FATAL_ERROR "dpkg-buildflags, from the package dpkg-dev, gives the hardening flags: "
        "install it, or configure with -DACKERMANN_HARDENING=OFF")
endif()

function(dpkg_buildflags result features kind)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=${features}
            ${DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${result} ${flags} PARENT_SCOPE)
endfunction()

# The flags that the hardening features add: those given with all of them on
# and not with all of them off. The rest (optimization, debug information,
# file name mapping) stays the build type's business.
function(ackermann_hardening_flags result kind)
    dpkg_buildflags(with +all ${kind})
    dpkg_buildflags(without -all ${kind})
    list(REMOVE_ITEM with ${without})
    set(${result} ${with} PARENT_SCOPE)
endfunction()

ackermann_hardening_flags(hardening_cppflags CPPFLAGS)
ackermann_hardening_flags(hardening_cxxflags CXXFLAGS)
ackermann_hardening_flags(hardening_ldflags LDFLAGS)
set(hardening_flags ${hardening_cppflags} ${hardening_cxxflags} ${hardening_ldflags})
list(JOIN hardening_flags " " hardening_flags)
message(STATUS "Hardening flags: ${hardening_flags}")
add_compile_options(${hardening_cppflags} ${hardening_cxxflags})
add_link_options(${hardening_ldflags})
