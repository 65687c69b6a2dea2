# Benchmarks (bench/): C reference programs linked to SDL directly, the
# registry lookup bench, reference natives for the JVM side and the Java
# benchmark classes. bench/run.sh (tools/dev.sh bench) runs them; ctest only
# runs one tiny smoke round.

# The C scene draws its text with the library's font engine once it exists.
if(EXISTS ${CMAKE_SOURCE_DIR}/native/sfont/SFont.h)
  set(ZUVI_BENCH_SCENE_TEXT ${CMAKE_SOURCE_DIR}/bench/native/scene-text-sfont.cpp
    ${CMAKE_SOURCE_DIR}/native/sfont/SFont.cpp)
else()
  set(ZUVI_BENCH_SCENE_TEXT ${CMAKE_SOURCE_DIR}/bench/native/scene-text-cells.c)
endif()
add_executable(zuvi-bench-c ${CMAKE_SOURCE_DIR}/bench/native/zuvi-bench-c.c ${ZUVI_BENCH_SCENE_TEXT})
target_include_directories(zuvi-bench-c PRIVATE ${CMAKE_SOURCE_DIR}/native)
target_link_libraries(zuvi-bench-c PRIVATE PkgConfig::SDL)

add_executable(zuvi-bench-registry ${CMAKE_SOURCE_DIR}/bench/native/zuvi-bench-registry.cpp
  $<TARGET_OBJECTS:zuvi_objs>)
target_include_directories(zuvi-bench-registry PRIVATE ${CMAKE_SOURCE_DIR}/native
  ${CMAKE_SOURCE_DIR}/bench/native ${SMPEG_INCLUDE_DIR})
target_link_libraries(zuvi-bench-registry PRIVATE zuvi_native_deps zuvi_jni_headers)

add_library(zuvibench SHARED ${CMAKE_SOURCE_DIR}/bench/native/zuvi-bench-jni.c
  ${CMAKE_SOURCE_DIR}/bench/native/zuvi-bench-events-jni.c)
target_include_directories(zuvibench PRIVATE ${JNI_INCLUDE_DIRS})
target_link_libraries(zuvibench PRIVATE PkgConfig::SDL)
set_target_properties(zuvibench PROPERTIES C_VISIBILITY_PRESET default)

# A Java benchmark that drives a subsystem says so in a "// needs: sdl.x.Y ..."
# line; it is built once every class it names exists.
file(GLOB_RECURSE ZUVI_BENCH_JAVA_ALL CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/java/*.java)
set(ZUVI_BENCH_JAVA "")
foreach(src ${ZUVI_BENCH_JAVA_ALL})
  file(STRINGS ${src} needs_lines REGEX "^// needs: ")
  set(ok TRUE)
  foreach(line ${needs_lines})
    string(REGEX REPLACE "^// needs: " "" classes "${line}")
    separate_arguments(classes)
    foreach(cls ${classes})
      string(REPLACE "." "/" cls_path ${cls})
      if(NOT EXISTS ${CMAKE_SOURCE_DIR}/java/src/main/java/${cls_path}.java)
        set(ok FALSE)
      endif()
    endforeach()
  endforeach()
  if(ok)
    list(APPEND ZUVI_BENCH_JAVA ${src})
  endif()
endforeach()
add_jar(zuvi_bench_jar
  SOURCES ${ZUVI_BENCH_JAVA}
  INCLUDE_JARS zuvi_jar
  OUTPUT_NAME zuvi-bench)

add_test(NAME bench:smoke
  COMMAND ${CMAKE_SOURCE_DIR}/bench/run.sh --no-build --quick --rounds 1 --build ${CMAKE_BINARY_DIR})
set_tests_properties(bench:smoke PROPERTIES LABELS bench TIMEOUT 600
  PASS_REGULAR_EXPRESSION "\\| handle lookup \\(registry\\) \\| [0-9.]+ ns"
  FAIL_REGULAR_EXPRESSION "bench: .* failed")

# Builds of the library side by side in one process (bench/compare-builds.sh).
add_executable(zuvi-bench-builds ${CMAKE_SOURCE_DIR}/bench/native/zuvi-bench-builds.c)
target_include_directories(zuvi-bench-builds PRIVATE ${CMAKE_SOURCE_DIR}/bench/native ${JNI_INCLUDE_DIRS})
target_link_libraries(zuvi-bench-builds PRIVATE ${CMAKE_DL_LIBS} pthread)
