# Cross-builds the Windows program on Debian with mingw-w64:
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake
# The posix-thread compilers, because their libstdc++ has std::thread and
# std::mutex; the win32-thread ones lack them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)

# Look for libraries and headers in mingw's tree only, never in the Linux
# system's, but keep finding the build machine's programs.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Linked statically, so the .exe needs no DLL beyond Windows' own (no
# libstdc++-6.dll, libgcc_s_seh-1.dll or libwinpthread-1.dll beside it).
# Without a timestamp in the PE header, the same source gives the same bytes.
# Every function and variable in a section of its own, so that the linker
# keeps only what the program reaches (--gc-sections): the static libraries
# and our own bring much that this program never calls.
set(CMAKE_C_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_CXX_FLAGS_INIT "-ffunction-sections -fdata-sections")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp -Wl,--gc-sections")
set(CMAKE_SHARED_LINKER_FLAGS_INIT
    "-static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp -Wl,--gc-sections")

# CTest runs every test program through Wine; see tests/wine/run-under-wine.
get_filename_component(wine_runner ${CMAKE_CURRENT_LIST_DIR}/../tests/wine/run-under-wine ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${wine_runner})

# Release builds link-time optimised: the program and its libraries compiled
# as one, so that what it never calls is dropped and small functions are
# inlined across files. gc-sections alone drops little here, because ld's
# script for PE keeps every function's unwind tables (.pdata, .xdata) and so
# the functions they point to. Debug builds stay quick and steppable.
set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_RELEASE ON)
set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_MINSIZEREL ON)
