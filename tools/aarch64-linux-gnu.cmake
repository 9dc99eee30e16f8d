# Cross build for 64-bit ARM Linux (arm64) with Debian's cross compiler. FLTK
# and Xlib for arm64 come from Debian's arm64 packages through multiarch (in
# /usr/lib/aarch64-linux-gnu). The programs built here run under qemu's user
# mode emulation, with the arm64 C and C++ runtimes that multiarch installs
# (qemu finds them where an arm64 system keeps them): CMake runs the tests
# through CMAKE_CROSSCOMPILING_EMULATOR, which the presets set. (The cross
# compiler's own copies of the runtimes, given to qemu with -L, hang a
# program that starts a thread.)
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
# pkg-config of the target (Debian's pkgconf for arm64), which reads the
# arm64 libraries' .pc files and no others; debhelper names the same one.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config)
