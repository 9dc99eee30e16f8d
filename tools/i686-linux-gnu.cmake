# Cross build for 32-bit x86 Linux (i686) with Debian's cross compiler. The
# programs run on the build machine itself, a 64-bit x86 one, with the i386
# C and C++ runtimes that multiarch installs.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)

set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_FIND_ROOT_PATH /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# Nothing here assumes SSE2: Debian's i386 processors need not have it. The
# SSE2 kernels alone are compiled with it (CMakeLists.txt) and run only where
# the processor has it; floating-point arithmetic stays on the x87 unit, the
# 32-bit default, on which the number formatting's 80-bit long double relies.
