# SPDX-License-Identifier: BSD-3-Clause
# Binary packages: `cpack -G DEB` in the build folder makes kqt_<version>_<arch>.deb
# (library, programs, headers, CMake and pkg-config files, installed below
# /usr) and kqt-dbgsym_<version>_<arch>.ddeb, which holds the debug
# information: the programs and the library in the .deb are stripped. Build
# with RelWithDebInfo (scripts/build does) for the .ddeb to have something
# to hold.
set(CPACK_PACKAGE_NAME kqt)
set(CPACK_PACKAGE_VENDOR "KQt developers")
set(CPACK_PACKAGE_CONTACT "KQt developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Qt 6 GUI support library that records and replays user interfaces")
set(CPACK_PACKAGE_DESCRIPTION "KQt records what a user does in a Qt Widgets program into a Python script \
and plays it back on the live interface. It ships the library with its headers, CMake and pkg-config \
files, the host kqt-host, kqt-attach for programs built without it, and the suite runner kqt-run.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
# The shared libraries' packages come from dpkg-shlibdeps (dpkg-dev; the
# offscreen platform plugin is in libqt6gui6, one of them); the Python
# module that played scripts run in (greenlet) is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3-greenlet")
# kqt-run --xvfb and recording under a private X server; building a host.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xvfb, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-base-dev, qt6-5compat-dev, cmake, pkg-config")
include(CPack)
