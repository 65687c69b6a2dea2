# zuvi.jar (classes + embedded libzuvi.so + manifest), its sources and Javadoc
# jars, and the install rules.
include(GNUInstallDirs)

# The platform directory inside the jar, named the way the JVM names it
# (os.name "Linux" -> linux, os.arch "amd64").
set(ZUVI_JAVA_ARCH ${CMAKE_SYSTEM_PROCESSOR})
if(ZUVI_JAVA_ARCH STREQUAL "x86_64")
  set(ZUVI_JAVA_ARCH amd64)
elseif(ZUVI_JAVA_ARCH MATCHES "^i.86$")
  set(ZUVI_JAVA_ARCH x86)
endif()
set(ZUVI_JAR_PLATFORM linux-${ZUVI_JAVA_ARCH})

# What a platform built beside this one lacks, as "WHAT (PACKAGE)" items: each entry of
# LIBRARIES (NAME|OBJECT|PACKAGE, as cmake/toolchains/*-libraries.cmake list them) whose
# OBJECT is not in LIBDIR, and each FILES entry (FILE|PACKAGE) that does not exist.
function(zuvi_platform_missing out)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LIBDIR" "LIBRARIES;FILES")
  set(missing ${${out}})
  foreach(entry ${arg_LIBRARIES})
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 1 object)
    list(GET entry 2 package)
    if(NOT EXISTS ${arg_LIBDIR}/${object})
      list(APPEND missing "${object} (${package})")
    endif()
  endforeach()
  foreach(entry ${arg_FILES})
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 file)
    list(GET entry 1 package)
    if(NOT EXISTS ${file})
      list(APPEND missing "${file} (${package})")
    endif()
  endforeach()
  set(${out} ${missing} PARENT_SCOPE)
endfunction()

# A platform gate: GATE is the platform's cache variable (AUTO, ON or OFF), MISSING the
# list of what it needs and lacks. Sets OUT to its status, "built", "off (GATE=OFF)" or
# "skipped: missing ..." (ON with something missing stops the configure, naming WHAT
# platform and what it lacks), and writes it to NAME-platform.txt for the test command's
# closing lines (tools/dev.sh). Unless QUIET, a platform not built is said at configure
# time ("-- Zuvi: the WHAT platform is ...") and by a skipped ctest SKIP_TEST (label NAME)
# that prints SKIP_TEXT, the status in place of its "{status}".
function(zuvi_platform_gate)
  cmake_parse_arguments(PARSE_ARGV 0 arg "QUIET" "GATE;NAME;WHAT;OUT;SKIP_TEST;SKIP_TEXT" "MISSING")
  list(JOIN arg_MISSING ", " missing)
  if(NOT ${arg_GATE})
    set(status "off (${arg_GATE}=OFF)")
  elseif(missing)
    if(${arg_GATE} STREQUAL "AUTO")
      set(status "skipped: missing ${missing}")
    else()
      message(FATAL_ERROR "${arg_GATE}=${${arg_GATE}}, but the ${arg_WHAT} build needs ${missing}")
    endif()
  else()
    set(status "built")
  endif()
  file(WRITE ${CMAKE_BINARY_DIR}/${arg_NAME}-platform.txt "${status}\n")
  if(NOT status STREQUAL "built" AND NOT arg_QUIET)
    message(STATUS "Zuvi: the ${arg_WHAT} platform is ${status}")
    string(REPLACE "{status}" "${status}" text "${arg_SKIP_TEXT}")
    add_test(NAME ${arg_SKIP_TEST} COMMAND sh -c "echo '${text}'; exit 77")
    set_tests_properties(${arg_SKIP_TEST} PROPERTIES LABELS ${arg_NAME} SKIP_RETURN_CODE 77)
  endif()
  set(${arg_OUT} "${status}" PARENT_SCOPE)
endfunction()

# The 32-bit x86 library, built beside the x86_64 one from the same sources in a build
# directory of its own (linux-x86/, with cmake/toolchains/linux-x86.cmake), goes into the
# same jar. ZUVI_BUILD_X86=AUTO (the default) builds it where everything it needs is
# there: a compiler that compiles and links C++ with -m32, the 32-bit VM, GoogleTest's
# sources and every i386 library of cmake/toolchains/linux-x86-libraries.cmake (all from
# tools/setup.sh). Where something is missing the platform is skipped and the configure
# says what is missing (so does the test command's last lines); ON makes it an error.
set(ZUVI_X86_JAVA_HOME_BIN /usr/lib/jvm/java-17-openjdk-i386/bin)
set(ZUVI_X86_JAVA ${ZUVI_X86_JAVA_HOME_BIN}/java)
set(ZUVI_BUILD_X86 AUTO CACHE STRING "Also build the 32-bit x86 library into zuvi.jar and test it on the 32-bit VM: AUTO, ON or OFF")
set_property(CACHE ZUVI_BUILD_X86 PROPERTY STRINGS AUTO ON OFF)
set(ZUVI_X86_MISSING "")
if(NOT ZUVI_JAR_PLATFORM STREQUAL "linux-amd64")
  set(ZUVI_X86_MISSING "an x86_64 host (this build is ${ZUVI_JAR_PLATFORM})")
elseif(ZUVI_SANITIZE)
  set(ZUVI_X86_MISSING "a build without the sanitizers")
elseif(ZUVI_BUILD_X86)
  include(${CMAKE_SOURCE_DIR}/cmake/toolchains/linux-x86-libraries.cmake)
  set(missing "")
  zuvi_platform_missing(missing LIBDIR ${ZUVI_I386_LIBDIR} LIBRARIES ${ZUVI_I386_LIBRARIES})
  if(NOT EXISTS ${ZUVI_X86_JAVA})
    list(APPEND missing "the 32-bit VM ${ZUVI_X86_JAVA} (openjdk-17-jdk-headless:i386)")
  endif()
  if(NOT EXISTS /usr/src/googletest/googletest/CMakeLists.txt)
    list(APPEND missing "the GoogleTest sources (googletest)")
  endif()
  # The multilib toolchain, whatever its version: a C++ program compiled and linked with -m32.
  set(probe ${CMAKE_BINARY_DIR}/CMakeFiles/zuvi-m32-probe)
  file(WRITE ${probe}.cpp "#include <string>\nint main() { return std::string(\"m32\").size() == 3 ? 0 : 1; }\n")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -m32 ${probe}.cpp -o ${probe}
    RESULT_VARIABLE probe_status OUTPUT_QUIET ERROR_QUIET)
  if(NOT probe_status EQUAL 0)
    list(APPEND missing "a C++ compiler that links with -m32 (g++-multilib)")
  endif()
  set(ZUVI_X86_MISSING ${missing})
endif()
# Nested builds (32-bit, arm64, sanitizer) build no other platform and say nothing of it.
set(quiet QUIET)
if(NOT ZUVI_SANITIZE AND ZUVI_JAR_PLATFORM STREQUAL "linux-amd64")
  set(quiet "")
endif()
zuvi_platform_gate(GATE ZUVI_BUILD_X86 NAME x86 WHAT "32-bit x86" MISSING ${ZUVI_X86_MISSING} OUT ZUVI_X86_STATUS
  SKIP_TEST x86:none SKIP_TEXT "x86: the 32-bit x86 platform is {status}; its suites did not run" ${quiet})
if(ZUVI_X86_STATUS STREQUAL "built")
  set(ZUVI_BUILD_X86 ON)
else()
  set(ZUVI_BUILD_X86 OFF)
endif()
set(ZUVI_JAR_LIBRARIES ${ZUVI_JAR_PLATFORM}=$<TARGET_FILE:zuvi>)
set(ZUVI_JAR_LIBRARY_FILES $<TARGET_FILE:zuvi>)
if(ZUVI_BUILD_X86)
  include(ExternalProject)
  set(ZUVI_X86_BUILD ${CMAKE_BINARY_DIR}/linux-x86)
  ExternalProject_Add(zuvi_x86
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${ZUVI_X86_BUILD}
    PREFIX ${CMAKE_BINARY_DIR}/linux-x86-stamps
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/toolchains/linux-x86.cmake
      -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}
      -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DZUVI_NESTED_SANITIZE=OFF -DZUVI_BUILD_X86=OFF
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${ZUVI_X86_BUILD}/libzuvi.so)
  list(APPEND ZUVI_JAR_LIBRARIES linux-x86=${ZUVI_X86_BUILD}/libzuvi.so)
  list(APPEND ZUVI_JAR_LIBRARY_FILES zuvi_x86 ${ZUVI_X86_BUILD}/libzuvi.so)
endif()
# The 64-bit ARM library and its suites under qemu.
include(${CMAKE_SOURCE_DIR}/cmake/linux-aarch64.cmake)

file(GLOB ZUVI_SHIPPED_FONTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/fonts/*.bmp)
configure_file(${CMAKE_SOURCE_DIR}/cmake/packaging/MANIFEST.MF.in ${CMAKE_BINARY_DIR}/MANIFEST.MF @ONLY)
get_target_property(ZUVI_CLASSES_JAR zuvi_jar JAR_FILE)
set(ZUVI_JAR ${CMAKE_BINARY_DIR}/zuvi.jar)
add_custom_command(OUTPUT ${ZUVI_JAR}
  COMMAND ${CMAKE_SOURCE_DIR}/cmake/packaging/assemble-jar.sh ${Java_JAR_EXECUTABLE}
    ${ZUVI_CLASSES_JAR} ${CMAKE_BINARY_DIR}/MANIFEST.MF ${ZUVI_JAR} --fonts ${CMAKE_SOURCE_DIR}/assets/fonts
    ${ZUVI_JAR_LIBRARIES}
  DEPENDS zuvi_jar zuvi ${ZUVI_CLASSES_JAR} ${ZUVI_JAR_LIBRARY_FILES} ${CMAKE_BINARY_DIR}/MANIFEST.MF
    ${CMAKE_SOURCE_DIR}/cmake/packaging/assemble-jar.sh ${ZUVI_SHIPPED_FONTS}
  COMMENT "Packaging zuvi.jar with the embedded libraries"
  VERBATIM)

# Sources and Javadoc jars of the public API.
set(ZUVI_SOURCES_JAR ${CMAKE_BINARY_DIR}/zuvi-sources.jar)
add_custom_command(OUTPUT ${ZUVI_SOURCES_JAR}
  COMMAND ${Java_JAR_EXECUTABLE} --create --file ${ZUVI_SOURCES_JAR}
    --manifest ${CMAKE_BINARY_DIR}/MANIFEST.MF -C ${CMAKE_SOURCE_DIR}/java/src/main/java .
  DEPENDS ${ZUVI_JAVA_SOURCES} ${CMAKE_BINARY_DIR}/MANIFEST.MF
  VERBATIM)

find_program(ZUVI_JAVADOC javadoc HINTS ${ZUVI_JDK_HOME}/bin REQUIRED)
set(ZUVI_JAVADOC_DIR ${CMAKE_BINARY_DIR}/javadoc)
set(ZUVI_JAVADOC_JAR ${CMAKE_BINARY_DIR}/zuvi-javadoc.jar)
set(ZUVI_JAVADOC_LOG ${CMAKE_BINARY_DIR}/javadoc.log)
add_custom_command(OUTPUT ${ZUVI_JAVADOC_JAR} ${ZUVI_JAVADOC_LOG}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZUVI_JAVADOC_DIR}
  COMMAND ${CMAKE_SOURCE_DIR}/cmake/packaging/javadoc.sh ${ZUVI_JAVADOC}
    ${CMAKE_SOURCE_DIR}/java/src/main/java ${ZUVI_JAVADOC_DIR} ${ZUVI_JAVADOC_LOG} ${PROJECT_VERSION}
  COMMAND ${Java_JAR_EXECUTABLE} --create --file ${ZUVI_JAVADOC_JAR}
    --manifest ${CMAKE_BINARY_DIR}/MANIFEST.MF -C ${ZUVI_JAVADOC_DIR} .
  DEPENDS ${ZUVI_JAVA_SOURCES} ${CMAKE_BINARY_DIR}/MANIFEST.MF ${CMAKE_SOURCE_DIR}/cmake/packaging/javadoc.sh
  COMMENT "Javadoc of the public API"
  VERBATIM)

# The Maven coordinates and POM of the jars (tools/dev.sh install-maven puts them into a
# Maven repository).
set(ZUVI_MAVEN_GROUP org.zuvi)
set(ZUVI_MAVEN_ARTIFACT zuvi)
configure_file(${CMAKE_SOURCE_DIR}/cmake/packaging/pom.xml.in ${CMAKE_BINARY_DIR}/zuvi.pom @ONLY)
file(WRITE ${CMAKE_BINARY_DIR}/maven-coordinates
  "group=${ZUVI_MAVEN_GROUP}\nartifact=${ZUVI_MAVEN_ARTIFACT}\nversion=${PROJECT_VERSION}\n")

add_custom_target(zuvi_package ALL DEPENDS ${ZUVI_JAR} ${ZUVI_SOURCES_JAR} ${ZUVI_JAVADOC_JAR})

# The public API's Javadoc must build without a warning.
add_test(NAME javadoc-check
  COMMAND ${CMAKE_SOURCE_DIR}/cmake/packaging/javadoc.sh --check ${ZUVI_JAVADOC_LOG})
set_tests_properties(javadoc-check PROPERTIES LABELS native)

# ---- Install: the jars in share/java, the library in lib/jni, the user programs in bin,
# fonts in share/zuvi/fonts. Programs come from other parts, so their rules are made once
# every part has been read. Benchmarks and test helpers are never installed.
install(FILES ${ZUVI_JAR} ${ZUVI_SOURCES_JAR} ${ZUVI_JAVADOC_JAR} DESTINATION ${CMAKE_INSTALL_DATADIR}/java)
install(TARGETS zuvi LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/jni)
if(EXISTS ${CMAKE_SOURCE_DIR}/assets/fonts)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/fonts/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zuvi/fonts)
endif()
set(ZUVI_USER_PROGRAMS ZEdovOvevaz zuvi-mkfont)
function(zuvi_install_programs)
  foreach(t ${ZUVI_USER_PROGRAMS})
    if(TARGET ${t})
      install(TARGETS ${t} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zuvi_install_programs)

# Installed into a scratch Maven repository, the artifact is checked against Maven's layout
# and built against by a small Maven project, offline (Debian's maven and plugins).
# Only in the main build: the consumer runs the jar on the java on the path, uninstrumented.
if(NOT ZUVI_SANITIZE AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  add_test(NAME maven-check
    COMMAND ${CMAKE_SOURCE_DIR}/cmake/packaging/check-maven.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}/README.md)
  set_tests_properties(maven-check PROPERTIES LABELS packaging TIMEOUT 300 ENVIRONMENT "${ZUVI_TEST_ENV}"
    SKIP_RETURN_CODE 77)
endif()

# The module exports every package of the jar, and a module that requires it reaches each.
add_test(NAME module-path-check COMMAND ${CMAKE_SOURCE_DIR}/tests/module-path-check.sh ${CMAKE_BINARY_DIR})
set_tests_properties(module-path-check PROPERTIES LABELS packaging TIMEOUT 300)

add_test(NAME install-check
  COMMAND ${CMAKE_SOURCE_DIR}/cmake/packaging/check-install.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
set_tests_properties(install-check PROPERTIES LABELS native)
