# Cross build for 64-bit ARM Linux (arm64) with Debian's cross compiler. The
# compiler brings the C and C++ runtimes (in /usr/aarch64-linux-gnu); FLTK and
# Xlib for arm64 come from Debian's arm64 packages through multiarch (in
# /usr/lib/aarch64-linux-gnu). The programs built here run under qemu's user
# mode emulation: CMake runs the tests through CMAKE_CROSSCOMPILING_EMULATOR,
# which the presets set.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries are looked up in the target's multiarch folders only, so that no
# library of the build machine is taken for the target's; programs (Python,
# the shell tools of the tests) are the build machine's own.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
