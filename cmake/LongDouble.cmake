# The long numbers hold their digit groups in long double, whose format is
# the target's: the x87 extended format on x86, IEEE quad on arm64, s390x
# and mips64el, IBM's double-double on ppc64el (IEEE quad with GCC's
# -mabi=ieeelongdouble, which cmake/toolchains/ppc64el.cmake gives), double
# on armhf, armel and mipsel. What the arithmetic needs of it is stated, and checked, in
# src/core/LangZahlRechnen.h; here the same check stops a target that lacks
# it before anything is built, naming what its long double has. Everything is
# found by compiling alone, without running a program of the target, so that
# it holds when cross compiling.
#
# Sets ACKERMANN_DOUBLING, the doubling rows that the target's format and
# processor take beside the portable one: x86-64 (the SSE2 and AVX2 rows on
# the x87 format), quad (the integer row on IEEE quad), or none (as on
# i386, whose elements are 12 bytes).
block(PROPAGATE ACKERMANN_DOUBLING)
    include(CheckCXXSourceCompiles)
    set(CMAKE_TRY_COMPILE_CONFIGURATION "${CMAKE_BUILD_TYPE}")
    set(CMAKE_REQUIRED_QUIET ON)
    # Checked anew at each configure, as flags such as -mlong-double-64 may
    # have changed the format.
    foreach(check FITS DIGITS_AT_LEAST X87_ON_X86 X86_64 QUAD)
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
        set(remedy "")
        if(low LESS 64)
            set(lacks "${low} significand bits")
        else()
            math(EXPR shift "${low} - 1")
            set(lacks "${low} significand bits but no fixed precision: it is IBM's double-double, whose sums keep what a format of ${low} bits would round off, so that adding and taking off 1.5 * 2^${shift} leaves the fraction of a carry, and every product with a carry comes out wrong (5 * 7 as [0, 500000000, ...])")
            set(remedy " On ppc64el, GCC makes it IEEE quad with -mabi=ieeelongdouble, which cmake/toolchains/ppc64el.cmake gives unless CMAKE_CXX_FLAGS is set.")
        endif()
        # The leading blank keeps CMake from breaking the line.
        message(FATAL_ERROR " long double on this target has ${lacks}; the long numbers need at least 64, rounded to nearest at a fixed precision, to hold every sum and product below 10^18 exactly and take the quotient by 10^9. Build for a target whose long double is the x87 extended format or IEEE quad.${remedy}")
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
        set(with "")
        if(named)
            list(REMOVE_DUPLICATES named)
            list(JOIN named " " named)
            set(with ", with ${named} among its flags,")
        endif()
        message(FATAL_ERROR " long double on this x86 target${with} is not the x87 extended format, which the C library's printf reads it as, so that the listing would show other digits than those computed. Configure without -mlong-double-64 or -mlong-double-128.")
    endif()

    check_cxx_source_compiles([[
        #include <limits>
        #if !defined(__x86_64__)
        #error "not x86-64"
        #endif
        static_assert(std::numeric_limits<long double>::digits == 64 && sizeof(long double) == 16);
        int main() {}
    ]] ACKERMANN_LONG_DOUBLE_X86_64)
    check_cxx_source_compiles([[
        #include <limits>
        static_assert(std::numeric_limits<long double>::digits == 113 &&
                      std::numeric_limits<long double>::max_exponent == 16384 &&
                      sizeof(long double) == 16);
        int main() {}
    ]] ACKERMANN_LONG_DOUBLE_QUAD)
    if(ACKERMANN_LONG_DOUBLE_X86_64)
        set(ACKERMANN_DOUBLING x86-64)
    elseif(ACKERMANN_LONG_DOUBLE_QUAD)
        set(ACKERMANN_DOUBLING quad)
    else()
        set(ACKERMANN_DOUBLING none)
    endif()
    message(STATUS "Doubling rows beside the portable one: ${ACKERMANN_DOUBLING}")
endblock()
