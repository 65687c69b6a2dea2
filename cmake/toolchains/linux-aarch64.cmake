# 64-bit ARM Linux on an x86_64 Debian machine, with the arm64 runtime packages beside the
# x86_64 ones. Debian's aarch64 g++ cannot be installed beside g++-multilib (which the 32-bit
# build needs): clang and lld cross-compile instead, finding the arm64 C and C++ libraries
# (libc6-dev:arm64, libstdc++-12-dev:arm64) under the multiarch directories. The programs it
# builds run through qemu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_EXE_LINKER_FLAGS_INIT -fuse-ld=lld)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -fuse-ld=lld)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -fuse-ld=lld)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# Test discovery and ctest run the test programs through qemu, with or without binfmt_misc.
find_program(ZUVI_QEMU_AARCH64 qemu-aarch64-static)
if(ZUVI_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZUVI_QEMU_AARCH64})
endif()
include(${CMAKE_CURRENT_LIST_DIR}/linux-aarch64-libraries.cmake)
set(ZUVI_FOREIGN_LIBDIR ${ZUVI_ARM64_LIBDIR})
set(ZUVI_FOREIGN_LIBRARIES ${ZUVI_ARM64_LIBRARIES})
set(ZUVI_FOREIGN_NAME arm64-link)
include(${CMAKE_CURRENT_LIST_DIR}/foreign-libraries.cmake)
set(ZUVI_PLATFORM_BUILD linux-aarch64)
