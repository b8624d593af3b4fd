# Cross build for Debian's ppc64el, tested under qemu-user.
set(ackermann_debian_arch ppc64el)
set(ackermann_gnu_type powerpc64le-linux-gnu)
set(ackermann_multiarch powerpc64le-linux-gnu)
set(ackermann_qemu qemu-ppc64le-static)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
