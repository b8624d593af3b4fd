# SPDX-FileCopyrightText: The Ackermann developers
# SPDX-License-Identifier: MIT

# The Debian packages that building, running and testing need; sourced by
# the scripts beside it.

build_packages=(g++ cmake ninja-build pkgconf dpkg-dev qt6-base-dev libxcb-xkb-dev
    qt6-translations-l10n fonts-liberation fonts-dejavu-core)
test_packages=(libgtest-dev libbenchmark-dev libgmp-dev locales qt6-base-private-dev
    xvfb xauth xdotool xclip x11-utils x11-xkb-utils openbox dbus at-spi2-core python3-gi gir1.2-atspi-2.0
    python3-pyatspi x11-xserver-utils valgrind gdb wmctrl imagemagick fakeroot lintian desktop-file-utils
    appstream man-db weston qt6-wayland qt6ct python3-xlib orca reuse)

# scripts/test-architectures: on the build machine, each target's cross
# compiler, qemu-user and GoogleTest's sources; of each target, through
# multiarch, the libraries that the core's tests and the benchmark link,
# and on arm64 also those of the window.
cross_host_packages=(qemu-user-static googletest dpkg-dev pkgconf)
declare -A cross_compiler=([arm64]=g++-aarch64-linux-gnu [s390x]=g++-s390x-linux-gnu
    [ppc64el]=g++-powerpc64le-linux-gnu [mips64el]=g++-mips64el-linux-gnuabi64 [i386]=g++-i686-linux-gnu
    [armhf]=g++-arm-linux-gnueabihf)
cross_core_packages=(libstdc++6 libgmp-dev libgtest-dev libbenchmark-dev)
# Where multiarch cannot install them, the core's libraries unpacked from
# their packages into the build folder.
cross_unpacked_packages=(libgmp10 libgmpxx4ldbl libgmp-dev libbenchmark1debian libbenchmark-dev)
cross_window_packages=(qt6-base-dev qt6-base-private-dev libxcb1-dev libxcb-xkb-dev qt6-qpa-plugins)

# scripts/build-package: what makes the Debian package, beside its build
# dependencies, which apt-get build-dep installs from debian/control; and
# scripts/test-package: what checks it, beside the test packages above.
package_build_packages=(dpkg-dev debhelper build-essential git)
package_test_packages=(autopkgtest reprotest diffoscope-minimal faketime disorderfs sudo locales-all binutils
    debootstrap)
