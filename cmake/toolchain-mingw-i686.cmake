# Cross build for 32-bit Windows with the mingw-w64 i686 compilers.
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ZUD_MINGW_PREFIX i686-w64-mingw32)
# Debian ships the compilers in two thread models; the -posix one is preferred
# when both are installed, and the plain name is the fallback.
find_program(CMAKE_CXX_COMPILER NAMES ${ZUD_MINGW_PREFIX}-g++-posix ${ZUD_MINGW_PREFIX}-g++-win32 ${ZUD_MINGW_PREFIX}-g++)
find_program(CMAKE_C_COMPILER NAMES ${ZUD_MINGW_PREFIX}-gcc-posix ${ZUD_MINGW_PREFIX}-gcc-win32 ${ZUD_MINGW_PREFIX}-gcc)
find_program(CMAKE_RC_COMPILER NAMES ${ZUD_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZUD_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
