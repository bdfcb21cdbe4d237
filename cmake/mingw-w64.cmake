# Cross build for Windows with Debian's mingw-w64 (posix threads); tests run under Wine. With
# Qt: -DCMAKE_PREFIX_PATH=<Qt built by scripts/build-qt-windows.sh>; Qt's tools (moc, rcc, uic)
# come from the native Qt.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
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
