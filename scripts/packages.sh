# The Debian packages that building, running and testing need; sourced by
# the scripts beside it.

build_packages=(g++ cmake ninja-build pkgconf dpkg-dev qt6-base-dev qt6-base-dev-tools libxcb1-dev
    qt6-translations-l10n fonts-liberation fonts-dejavu-core)
test_packages=(googletest libgtest-dev libbenchmark-dev libgmp-dev locales qt6-base-private-dev
    xvfb xauth xdotool xclip x11-utils x11-xkb-utils openbox dbus at-spi2-core python3-gi gir1.2-atspi-2.0
    python3-pyatspi x11-xserver-utils valgrind gdb wmctrl imagemagick fakeroot lintian desktop-file-utils
    appstream man-db)
