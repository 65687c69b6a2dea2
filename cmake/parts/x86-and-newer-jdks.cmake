# The suites on the other VMs the machine has:
# - the 32-bit x86 VM (ZUVI_BUILD_X86, see packaging.cmake): every Java suite against the
#   32-bit build, its native suite, the README's first program from the two-platform
#   zuvi.jar and the headless showcase (labels x86, and java/native/example);
# - every JDK newer than 17 under /usr/lib/jvm: the loader, the README's first program (class
#   path and module path), the headless showcase and the short fuzz run (label newer-jdk).
# The sanitizer suite stays on the 64-bit build of JDK 17.
if(ZUVI_SANITIZE)
  return()
endif()

if(ZUVI_BUILD_X86)
  zuvi_add_java_class_tests(PREFIX x86:java: VM ${ZUVI_X86_JAVA} BUILD ${ZUVI_X86_BUILD} LABELS java x86
    TIMEOUT 600)
  add_test(NAME x86:native
    COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${ZUVI_X86_BUILD} -L native -j 4 --output-on-failure)
  set_tests_properties(x86:native PROPERTIES LABELS "native;x86" TIMEOUT 600)
  add_test(NAME x86:example:readme
    COMMAND ${CMAKE_SOURCE_DIR}/tests/readme-example.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}/README.md)
  set_tests_properties(x86:example:readme PROPERTIES LABELS "example;x86" TIMEOUT 300
    ENVIRONMENT "ZUVI_JAVA=${ZUVI_X86_JAVA}")
  add_test(NAME x86:example:showcase
    COMMAND env -u DISPLAY PATH=${ZUVI_X86_JAVA_HOME_BIN}:$ENV{PATH}
      ZUVI_SHOT=${ZUVI_X86_BUILD}/example-showcase/showcase.png ZUVI_SECONDS=2
      ZUVI_LOG=${ZUVI_X86_BUILD}/showcase-x86.log
      ${CMAKE_SOURCE_DIR}/tools/run-main.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(x86:example:showcase PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;LC_ALL=C.UTF-8"
    LABELS "example;x86;x11" TIMEOUT 300
    PASS_REGULAR_EXPRESSION "Showcase screenshot: ${ZUVI_X86_BUILD}/example-showcase/showcase.png"
    FAIL_REGULAR_EXPRESSION "WARNING|the showcase failed")
endif()

# JDKs newer than 17 (amd64 only: the jar's x86_64 library), once each however many links
# name them.
file(GLOB ZUVI_JVM_DIRS LIST_DIRECTORIES true /usr/lib/jvm/*)
set(ZUVI_NEWER_JDKS "")
set(seen "")
foreach(dir ${ZUVI_JVM_DIRS})
  get_filename_component(real ${dir} REALPATH)
  if(real IN_LIST seen OR NOT EXISTS ${real}/bin/java OR NOT EXISTS ${real}/release)
    continue()
  endif()
  list(APPEND seen ${real})
  file(STRINGS ${real}/release version_line REGEX "^JAVA_VERSION=")
  file(STRINGS ${real}/release arch_line REGEX "^OS_ARCH=")
  string(REGEX MATCH "\"([0-9]+)" _ "${version_line}")
  set(feature ${CMAKE_MATCH_1})
  if(feature AND feature GREATER 17 AND arch_line MATCHES "amd64|x86_64")
    list(APPEND ZUVI_NEWER_JDKS "${feature}|${real}")
  endif()
endforeach()

if(NOT ZUVI_NEWER_JDKS)
  message(STATUS "Zuvi: no JDK newer than 17 under /usr/lib/jvm: the newer-JDK tests are skipped")
  add_test(NAME newer-jdk:none
    COMMAND sh -c "echo 'newer-jdk: no JDK newer than 17 under /usr/lib/jvm; the JDK 22+ subset did not run'; exit 77")
  set_tests_properties(newer-jdk:none PROPERTIES LABELS newer-jdk SKIP_RETURN_CODE 77)
endif()
foreach(entry ${ZUVI_NEWER_JDKS})
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 feature)
  list(GET entry 1 home)
  set(tag jdk${feature})
  foreach(cls sdl.core.NativeLoaderTest zuvi.fuzz.JniFuzzTest)
    add_test(NAME ${tag}:java:${cls}
      COMMAND ${ZUVI_JAVA_TEST_RUNNER} --vm ${home}/bin/java ${CMAKE_BINARY_DIR} ${cls})
    set_tests_properties(${tag}:java:${cls} PROPERTIES ENVIRONMENT "${ZUVI_TEST_ENV}"
      LABELS "java;newer-jdk" TIMEOUT 600)
  endforeach()
  foreach(mode classpath module jar)
    if(mode STREQUAL "module")
      set(grant --enable-native-access=zuvi)
    elseif(mode STREQUAL "jar")
      set(grant "")
    else()
      set(grant --enable-native-access=ALL-UNNAMED)
    endif()
    add_test(NAME ${tag}:example:readme-${mode}
      COMMAND ${CMAKE_SOURCE_DIR}/tests/readme-example.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}/README.md)
    set_tests_properties(${tag}:example:readme-${mode} PROPERTIES LABELS "example;newer-jdk" TIMEOUT 300
      ENVIRONMENT "ZUVI_JAVA=${home}/bin/java;ZUVI_JAVA_MODE=${mode};ZUVI_JAVA_OPTIONS=${grant}")
  endforeach()
  add_test(NAME ${tag}:example:showcase
    COMMAND env -u DISPLAY PATH=${home}/bin:$ENV{PATH}
      ZUVI_SHOT=${CMAKE_BINARY_DIR}/example-showcase-${tag}/showcase.png ZUVI_SECONDS=2
      ZUVI_LOG=${CMAKE_BINARY_DIR}/showcase-${tag}.log
      ${CMAKE_SOURCE_DIR}/tools/run-main.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(${tag}:example:showcase PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;LC_ALL=C.UTF-8"
    LABELS "example;newer-jdk;x11" TIMEOUT 300
    PASS_REGULAR_EXPRESSION "Showcase screenshot: ${CMAKE_BINARY_DIR}/example-showcase-${tag}/showcase.png"
    FAIL_REGULAR_EXPRESSION "WARNING|the showcase failed")
endforeach()
