# GMP, the reference that the tests compare the long numbers with and that
# the benchmark sets them beside.
find_library(GMP_LIBRARY gmp REQUIRED)
find_library(GMPXX_LIBRARY gmpxx REQUIRED)
find_path(GMP_INCLUDE_DIR gmpxx.h REQUIRED)
add_library(gmp_reference INTERFACE)
target_include_directories(gmp_reference INTERFACE ${GMP_INCLUDE_DIR})
target_link_libraries(gmp_reference INTERFACE ${GMPXX_LIBRARY} ${GMP_LIBRARY})
