# SPDX-FileCopyrightText: The Ackermann developers
# SPDX-License-Identifier: MIT

# The long numbers hold their digit groups in long double, whose format is
# the target's: the x87 extended format on x86, IEEE quad on arm64, s390x
# and mips64el, IBM's double-double on ppc64el (IEEE quad with GCC's
# -mabi=ieeelongdouble, which cmake/toolchains/ppc64el.cmake gives), double
# on armhf, armel and mipsel. What the arithmetic needs of it is stated, and
# checked, in src/core/LangZahlRechnen.h; here the same check stops a target
# that lacks it before anything is built, naming what its long double has.
# Everything is found by compiling alone, without running a program of the
# target, so that it holds when cross compiling.
#
# Sets ACKERMANN_LONG_DOUBLE, the format: x87 (the x87 extended format),
# quad (IEEE quad) or other; and ACKERMANN_LONG_DOUBLE_SIZE, its size in
# bytes (16 on x86-64, 12 on i386).
block(PROPAGATE ACKERMANN_LONG_DOUBLE ACKERMANN_LONG_DOUBLE_SIZE)
    include(CheckCXXSourceCompiles)
    set(CMAKE_TRY_COMPILE_CONFIGURATION "${CMAKE_BUILD_TYPE}")
    set(CMAKE_REQUIRED_QUIET ON)
    # Checked anew at each configure, as flags such as -mlong-double-64 may
    # have changed the format.
    foreach(check FITS DIGITS_AT_LEAST X87_ON_X86 X87 QUAD)
        unset(ACKERMANN_LONG_DOUBLE_${check} CACHE)
    endforeach()

    set(CMAKE_REQUIRED_INCLUDES ${CMAKE_CURRENT_LIST_DIR}/../src/core)
    check_cxx_source_compiles([[
        #include "LangZahlRechnen.h"
        int main() {}
    ]] ACKERMANN_LONG_DOUBLE_FITS)
    unset(CMAKE_REQUIRED_INCLUDES)

    if(NOT ACKERMANN_LONG_DOUBLE_FITS)
        # The significand bits, between 1 and 128, in seven compiles.
        set(low 1)
        set(high 128)
        while(low LESS high)
            math(EXPR middle "(${low} + ${high} + 1) / 2")
            unset(ACKERMANN_LONG_DOUBLE_DIGITS_AT_LEAST CACHE)
            check_cxx_source_compiles("
                #include <limits>
                static_assert(std::numeric_limits<long double>::digits >= ${middle});
                int main() {}
            " ACKERMANN_LONG_DOUBLE_DIGITS_AT_LEAST)
            if(ACKERMANN_LONG_DOUBLE_DIGITS_AT_LEAST)
                set(low ${middle})
            else()
                math(EXPR high "${middle} - 1")
            endif()
        endwhile()
        unset(ACKERMANN_LONG_DOUBLE_DIGITS_AT_LEAST CACHE)
        # The leading blank keeps CMake from breaking the line.
        if(low LESS 64)
            message(FATAL_ERROR " long double on this target has ${low} significand bits, the long "
                "numbers need 64: build for x86 or a target with IEEE quad")
        endif()
        # IBM's double-double keeps in its sums what a format of that many
        # bits would round off, so that adding and taking off 1.5 * 2^(d - 1)
        # leaves the fraction of a carry, and every product with a carry
        # comes out wrong (5 * 7 as [0, 500000000, ...]).
        message(FATAL_ERROR " long double on this target has ${low} significand bits but no fixed "
            "precision: configure with -mabi=ieeelongdouble")
    endif()

    # On x86 the C library formats long double as the x87 extended format,
    # whatever the compiler was told: built with -mlong-double-128, printf
    # shows 999999999 as 0.
    check_cxx_source_compiles([[
        #include <limits>
        #if defined(__i386__) || defined(__x86_64__)
        static_assert(std::numeric_limits<long double>::digits == 64);
        #endif
        int main() {}
    ]] ACKERMANN_LONG_DOUBLE_X87_ON_X86)
    if(NOT ACKERMANN_LONG_DOUBLE_X87_ON_X86)
        string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
        string(REGEX MATCHALL "-mlong-double-[0-9]+" named
            "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}}")
        set(named_flags "-mlong-double-64 or -mlong-double-128")
        if(named)
            list(REMOVE_DUPLICATES named)
            list(JOIN named " or " named_flags)
        endif()
        message(FATAL_ERROR " long double on x86 is not the x87 format, which printf reads: "
            "configure without ${named_flags}")
    endif()

    check_cxx_source_compiles([[
        #include <limits>
        static_assert(std::numeric_limits<long double>::digits == 64 &&
                      std::numeric_limits<long double>::max_exponent == 16384);
        int main() {}
    ]] ACKERMANN_LONG_DOUBLE_X87)
    check_cxx_source_compiles([[
        #include <limits>
        static_assert(std::numeric_limits<long double>::digits == 113 &&
                      std::numeric_limits<long double>::max_exponent == 16384);
        int main() {}
    ]] ACKERMANN_LONG_DOUBLE_QUAD)
    if(ACKERMANN_LONG_DOUBLE_X87)
        set(ACKERMANN_LONG_DOUBLE x87)
    elseif(ACKERMANN_LONG_DOUBLE_QUAD)
        set(ACKERMANN_LONG_DOUBLE quad)
    else()
        set(ACKERMANN_LONG_DOUBLE other)
    endif()

    include(CheckTypeSize)
    unset(ACKERMANN_LONG_DOUBLE_SIZE CACHE)
    unset(HAVE_ACKERMANN_LONG_DOUBLE_SIZE CACHE)
    check_type_size("long double" ACKERMANN_LONG_DOUBLE_SIZE BUILTIN_TYPES_ONLY LANGUAGE CXX)
endblock()
