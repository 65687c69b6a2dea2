# The 64-bit ARM library and its suites under qemu (included by cmake/parts/packaging.cmake,
# between the list of the jar's libraries and the jar itself).
#
# With ZUVI_BUILD_ARM64=AUTO (the default: where everything below is installed, which
# tools/setup.sh does) or ON (an error when something is missing), a third CMake build of
# the same sources runs in build/linux-aarch64/ (cmake/toolchains/linux-aarch64.cmake:
# clang and lld for aarch64-linux-gnu, the x86_64 headers, the arm64 shared objects linked
# by path), and its libzuvi.so goes into zuvi.jar
# under sdl/core/native/linux-aarch64/. Under AUTO, anything missing leaves the arm64
# platform out of the build with a line saying what is missing (at configure time, as the
# skipped ctest arm64:missing and at the end of the test command), never failing the rest.
#
# The suites run on the arm64 VM under qemu-user-static (label arm64). By default: the native
# suite, the README's first program from the three-platform jar, the headless showcase, the
# loader, handle values, thread races and short fuzz classes. The other Java classes carry the
# label arm64-extra as well: `tools/dev.sh test --all-platforms` (or `ctest -L arm64`) runs them
# too. The Java suites need the kernel to run aarch64 programs by itself (binfmt_misc, which
# tools/setup.sh sets up): without it tests/arm64-run.sh skips them, saying why.
set(ZUVI_BUILD_ARM64 AUTO CACHE STRING
  "Also build the 64-bit ARM library into zuvi.jar and test it under qemu: AUTO, ON or OFF")
set_property(CACHE ZUVI_BUILD_ARM64 PROPERTY STRINGS AUTO ON OFF)
if(NOT ZUVI_JAR_PLATFORM STREQUAL "linux-amd64" OR ZUVI_SANITIZE)
  # The nested builds (32-bit, arm64, sanitizer) build no other platform.
  return()
endif()

set(ZUVI_ARM64_JAVA_HOME /usr/lib/jvm/java-17-openjdk-arm64)
set(ZUVI_ARM64_JAVA ${ZUVI_ARM64_JAVA_HOME}/bin/java)
set(ZUVI_ARM64_MISSING "")
if(ZUVI_BUILD_ARM64)
  include(${CMAKE_SOURCE_DIR}/cmake/toolchains/linux-aarch64-libraries.cmake)
  # The C and C++ runtime to link against, the VM, and the programs that build and run it.
  zuvi_platform_missing(ZUVI_ARM64_MISSING LIBDIR ${ZUVI_ARM64_LIBDIR} LIBRARIES ${ZUVI_ARM64_LIBRARIES}
    FILES "${ZUVI_ARM64_LIBDIR}/crt1.o|libc6-dev:arm64"
          "/usr/lib/gcc/aarch64-linux-gnu/12/libgcc.a|libgcc-12-dev:arm64"
          "/usr/lib/gcc/aarch64-linux-gnu/12/libstdc++.so|libstdc++-12-dev:arm64"
          "${ZUVI_ARM64_JAVA}|openjdk-17-jdk-headless:arm64"
          "/usr/src/googletest/googletest/CMakeLists.txt|googletest")
  foreach(need "clang++|clang" "ld.lld|lld" "qemu-aarch64-static|qemu-user-static")
    string(REPLACE "|" ";" need "${need}")
    list(GET need 0 program)
    list(GET need 1 package)
    find_program(ZUVI_ARM64_HAS_${program} ${program})
    if(NOT ZUVI_ARM64_HAS_${program})
      list(APPEND ZUVI_ARM64_MISSING "${program} (${package})")
    endif()
  endforeach()
endif()
zuvi_platform_gate(GATE ZUVI_BUILD_ARM64 NAME arm64 WHAT arm64 MISSING ${ZUVI_ARM64_MISSING} OUT ZUVI_ARM64_STATUS
  SKIP_TEST arm64:missing SKIP_TEXT "arm64: no linux-aarch64 library in zuvi.jar and no arm64 tests: {status}")
if(NOT ZUVI_ARM64_STATUS STREQUAL "built")
  return()
endif()

include(ExternalProject)
set(ZUVI_ARM64_BUILD ${CMAKE_BINARY_DIR}/linux-aarch64)
ExternalProject_Add(zuvi_arm64
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${ZUVI_ARM64_BUILD}
  PREFIX ${CMAKE_BINARY_DIR}/linux-aarch64-stamps
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/toolchains/linux-aarch64.cmake
    -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DZUVI_NESTED_SANITIZE=OFF
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${ZUVI_ARM64_BUILD}/libzuvi.so)
list(APPEND ZUVI_JAR_LIBRARIES linux-aarch64=${ZUVI_ARM64_BUILD}/libzuvi.so)
list(APPEND ZUVI_JAR_LIBRARY_FILES zuvi_arm64 ${ZUVI_ARM64_BUILD}/libzuvi.so)

# ---- Suites on the arm64 VM -------------------------------------------------
set(ZUVI_ARM64_RUN ${CMAKE_SOURCE_DIR}/tests/arm64-run.sh)
# The Java classes run on arm64 by default (the rest: label arm64-extra).
set(ZUVI_ARM64_DEFAULT_CLASSES sdl.core.NativeLoaderTest sdl.core.HandleValuesTest
  zuvi.races.ThreadRacesTest zuvi.fuzz.JniFuzzTest)
zuvi_add_java_class_tests(PREFIX arm64:java: LAUNCHER ${ZUVI_ARM64_RUN} VM ${ZUVI_ARM64_JAVA}
  BUILD ${ZUVI_ARM64_BUILD} LABELS java arm64 EXTRA_LABEL arm64-extra EXCEPT ${ZUVI_ARM64_DEFAULT_CLASSES}
  TIMEOUT 1200 SKIP_RETURN_CODE 77)

# The native suite runs each test program through qemu (CMAKE_CROSSCOMPILING_EMULATOR), so it
# needs no binfmt_misc.
add_test(NAME arm64:native
  COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${ZUVI_ARM64_BUILD} -L native -j 2 --output-on-failure)
set_tests_properties(arm64:native PROPERTIES LABELS "native;arm64" TIMEOUT 900)
add_test(NAME arm64:example:readme
  COMMAND ${ZUVI_ARM64_RUN} ${CMAKE_SOURCE_DIR}/tests/readme-example.sh ${CMAKE_BINARY_DIR}
    ${CMAKE_SOURCE_DIR}/README.md)
set_tests_properties(arm64:example:readme PROPERTIES LABELS "example;arm64" TIMEOUT 300 SKIP_RETURN_CODE 77
  ENVIRONMENT "ZUVI_JAVA=${ZUVI_ARM64_JAVA}")
add_test(NAME arm64:example:showcase
  COMMAND ${ZUVI_ARM64_RUN} env -u DISPLAY PATH=${ZUVI_ARM64_JAVA_HOME}/bin:$ENV{PATH}
    ZUVI_SHOT=${ZUVI_ARM64_BUILD}/example-showcase/showcase.png ZUVI_SECONDS=2
    ZUVI_LOG=${ZUVI_ARM64_BUILD}/showcase-arm64.log
    ${CMAKE_SOURCE_DIR}/tools/run-main.sh ${CMAKE_BINARY_DIR})
set_tests_properties(arm64:example:showcase PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;LC_ALL=C.UTF-8"
  LABELS "example;arm64;x11" TIMEOUT 300 SKIP_RETURN_CODE 77
  PASS_REGULAR_EXPRESSION "Showcase screenshot: ${ZUVI_ARM64_BUILD}/example-showcase/showcase.png"
  FAIL_REGULAR_EXPRESSION "WARNING|the showcase failed")
