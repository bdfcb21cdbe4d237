# Cross build for Windows with Debian's mingw-w64 (posix threads); tests run under Wine. With
# Qt: -DCMAKE_PREFIX_PATH=<Qt built by scripts/build-qt-windows.sh>; Qt's tools (moc, rcc, uic)
# come from the native Qt.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-compilers.cmake)
set(QT_HOST_PATH /usr CACHE PATH "Native Qt for the build tools")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "Native Qt's CMake files")
# Debian's 64-bit loader directly: the wine wrapper asks for the 32-bit one on every start.
find_program(COTEJO_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(NOT COTEJO_WINE)
  set(COTEJO_WINE wine)
endif()
# A Wine prefix of the build's own, made on first use; the project replaces this with a wrapper
# that also finds the DLLs (cmake/wine-emulator.cmake).
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all WINEPREFIX=${CMAKE_BINARY_DIR}/wine ${COTEJO_WINE})
# Tests are listed when ctest runs, not while building: the build needs no Wine.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
