# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (posix threads,
# for std::thread and std::filesystem) against the libraries that
# scripts/build-windows-deps.sh builds into its prefix.
#
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# The prefix is HONORLEDGER_MINGW_PREFIX (cache or environment), by default
# the cache folder of the deps script.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)
set(CMAKE_AR ${_mingw}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${_mingw}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT HONORLEDGER_MINGW_PREFIX)
  if(DEFINED ENV{HONORLEDGER_MINGW_PREFIX})
    set(HONORLEDGER_MINGW_PREFIX "$ENV{HONORLEDGER_MINGW_PREFIX}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(HONORLEDGER_MINGW_PREFIX "$ENV{XDG_CACHE_HOME}/honorledger/mingw-prefix")
  else()
    set(HONORLEDGER_MINGW_PREFIX "$ENV{HOME}/.cache/honorledger/mingw-prefix")
  endif()
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HONORLEDGER_MINGW_PREFIX)

set(CMAKE_FIND_ROOT_PATH "${HONORLEDGER_MINGW_PREFIX}" /usr/${_mingw})
set(CMAKE_PREFIX_PATH "${HONORLEDGER_MINGW_PREFIX}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The cross-built Qt runs Debian's own Qt 6 tools (moc, rcc, uic) of the same version.
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")

# Tests run under wine (scripts/test-windows.sh starts a wineserver first).
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(HONORLEDGER_WINE NAMES wine wine64)
  if(HONORLEDGER_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${HONORLEDGER_WINE}")
  endif()
endif()
