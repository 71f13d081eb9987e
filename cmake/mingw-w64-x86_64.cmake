# Cross-build for 64-bit Windows with MinGW-w64 (Debian g++-mingw-w64-x86-64-posix).
# The posix thread variant is named outright: the win32 one has no std::thread.
# Everything is linked statically, so the executables need no DLL beside them.
# Tests run under Wine when it is there (CMAKE_CROSSCOMPILING_EMULATOR).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mirvano_mingw x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${_mirvano_mingw}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${_mirvano_mingw}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${_mirvano_mingw}-windres REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${_mirvano_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Debian keeps the 64-bit loader out of PATH (/usr/lib/wine/wine64); elsewhere
# it is wine64 or plain wine.
find_program(MIRVANO_WINE NAMES wine64 wine PATHS /usr/lib/wine /usr/lib64/wine)
if(MIRVANO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MIRVANO_WINE})
endif()
