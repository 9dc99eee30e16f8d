# Cross build for 32-bit Windows with MinGW-w64 (i686), linked statically so
# that the executables need no runtime libraries beside the system's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

# The posix thread model: GoogleTest needs std::mutex.
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# The posix thread model's runtime (winpthread, linked in statically) calls
# GetTickCount64, which Windows has from Vista (6.0) on; the executables'
# headers say so, so that an older Windows refuses them plainly instead of
# failing on a missing import.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ \
-Wl,--major-os-version,6,--minor-os-version,0 \
-Wl,--major-subsystem-version,6,--minor-subsystem-version,0")

# The program needs SSE2, which every x86 processor since 2001 has: the
# compiler vectorises ROT13 with it. Floating-point arithmetic stays on the x87
# unit (-mfpmath=387, the 32-bit default, never -mfpmath=sse): the number
# formatting relies on its 80-bit long double.
set(CMAKE_C_FLAGS_INIT "-msse2")
set(CMAKE_CXX_FLAGS_INIT "-msse2")
