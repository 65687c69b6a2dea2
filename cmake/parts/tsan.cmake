# A ThreadSanitizer build of the lifetime primitives (the registry, the gate,
# the lock ranks, the waits) and their GoogleTest suites, run with the pin
# barrier's symmetric fences forced (ThreadSanitizer does not know
# membarrier). Small on purpose: the whole library under ThreadSanitizer would
# double CI's time; the race scenarios of the Java suites run under the
# AddressSanitizer build instead. x86_64 only (no ThreadSanitizer on i386),
# not inside the other sanitizer builds, not when cross-compiling.
include(CheckCXXSourceCompiles)
if(NOT ZUVI_SANITIZE AND NOT CMAKE_CROSSCOMPILING AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(CMAKE_REQUIRED_FLAGS -fsanitize=thread)
  set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=thread)
  check_cxx_source_compiles("int main() { return 0; }" ZUVI_HAVE_TSAN)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
endif()
if(ZUVI_HAVE_TSAN)
  add_executable(zuvi_tsan_tests
    ${CMAKE_SOURCE_DIR}/native/bridge/Registry.cpp
    ${CMAKE_SOURCE_DIR}/native/bridge/RegistryReclaim.cpp
    ${CMAKE_SOURCE_DIR}/native/bridge/RegistrySdlUses.cpp
    ${CMAKE_SOURCE_DIR}/native/bridge/LockRank.cpp
    ${CMAKE_SOURCE_DIR}/native/bridge/Spin.cpp
    ${CMAKE_SOURCE_DIR}/native/core/Lifecycle.cpp
    ${CMAKE_SOURCE_DIR}/tests/native/RegistryTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/native/SectionLifetimeTest.cpp
    ${CMAKE_SOURCE_DIR}/tests/native/ReclaimPointsTest.cpp
    # The span table's lock against blits and key changes on other threads.
    ${CMAKE_SOURCE_DIR}/native/video/SpanBlit.cpp
    ${CMAKE_SOURCE_DIR}/native/pixels/KeyBlit.cpp
    ${CMAKE_SOURCE_DIR}/native/pixels/PixelKernels.cpp
    ${CMAKE_SOURCE_DIR}/native/pixels/KeyKernels.cpp
    ${CMAKE_SOURCE_DIR}/native/pixels/CopyKernels.cpp
    ${CMAKE_SOURCE_DIR}/native/pixels/FillKernels.cpp
    ${CMAKE_SOURCE_DIR}/native/pixels/NeonKernels.cpp
    ${CMAKE_SOURCE_DIR}/tests/native/SpanBlitRaceTest.cpp)
  target_include_directories(zuvi_tsan_tests PRIVATE ${CMAKE_SOURCE_DIR}/native ${CMAKE_SOURCE_DIR}/tests/native
    ${JNI_INCLUDE_DIRS})
  # NDEBUG: the debug-only aborts are death tests, which fork; ThreadSanitizer
  # runs the release-build branch of those tests.
  target_compile_options(zuvi_tsan_tests PRIVATE -fsanitize=thread -O1 -g -DNDEBUG)
  target_link_options(zuvi_tsan_tests PRIVATE -fsanitize=thread)
  target_link_libraries(zuvi_tsan_tests PRIVATE GTest::gtest_main PkgConfig::SDL pthread)
  # One process per test, as the other GoogleTest suites run.
  gtest_discover_tests(zuvi_tsan_tests TEST_PREFIX "tsan:" DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS tsan TIMEOUT 300
    ENVIRONMENT "ZUVI_REGISTRY_FENCES=symmetric;TSAN_OPTIONS=halt_on_error=1 second_deadlock_stack=1")
endif()
