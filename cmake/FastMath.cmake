# SPDX-FileCopyrightText: The Ackermann developers
# SPDX-License-Identifier: MIT

# The long numbers take the floor of a quotient by adding and taking off
# 1.5 * 2^(d - 1) for the d significand bits of long double (floorOfQuotient
# in LangZahlRechnen.cpp), which holds only under IEEE rounding: a compiler
# allowed to reassociate floating-point arithmetic folds the two steps away,
# and products come out wrong, 3 * 3 as 0. So a build whose flags allow it
# is refused here, with the flag that does; LangZahlRechnen.cpp stops with
# an #error where flags reach it otherwise.
block()
    include(CheckCXXSourceCompiles)
    set(CMAKE_TRY_COMPILE_CONFIGURATION "${CMAKE_BUILD_TYPE}")
    set(CMAKE_REQUIRED_QUIET ON)
    # Checked anew at each configure, as the flags may have changed.
    unset(ACKERMANN_IEEE_ROUNDING CACHE)
    check_cxx_source_compiles([[
        #if defined(__FAST_MATH__) || defined(__ASSOCIATIVE_MATH__)
        #error "reassociating floating-point arithmetic"
        #endif
        int main() {}
    ]] ACKERMANN_IEEE_ROUNDING)
    if(ACKERMANN_IEEE_ROUNDING)
        return()
    endif()
    string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
    set(flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}}")
    string(REGEX MATCHALL "-(Ofast|ffast-math|funsafe-math-optimizations|fassociative-math)"
        named "${flags}")
    if(named)
        list(REMOVE_DUPLICATES named)
        list(JOIN named " " flags)
    endif()
    message(FATAL_ERROR "The long numbers need exact IEEE rounding, which ${flags} gives up: "
        "with it, 3 * 3 comes out as 0. Configure without it.")
endblock()
