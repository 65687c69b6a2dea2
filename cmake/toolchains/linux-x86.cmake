# 32-bit x86 Linux on an x86_64 Debian machine (g++-multilib and the i386 runtime
# packages beside the x86_64 ones): -m32, the x86_64 headers, the i386 shared objects
# (see foreign-libraries.cmake).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -m32)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -m32)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-x86-libraries.cmake)
set(ZUVI_FOREIGN_LIBDIR ${ZUVI_I386_LIBDIR})
set(ZUVI_FOREIGN_LIBRARIES ${ZUVI_I386_LIBRARIES})
set(ZUVI_FOREIGN_NAME i386-link)
include(${CMAKE_CURRENT_LIST_DIR}/foreign-libraries.cmake)
set(ZUVI_PLATFORM_BUILD linux-x86)
