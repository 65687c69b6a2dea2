# One ctest per JUnit class of ZUVI_JAVA_TEST_SOURCES (a file named *Test.java), run by
# tests/run-java-test.sh against the jars of one build on one VM:
#
#   zuvi_add_java_class_tests(PREFIX p BUILD dir LABELS label... [VM java] [LAUNCHER cmd...]
#     [TIMEOUT seconds] [SKIP_RETURN_CODE n] [EXTRA_LABEL label EXCEPT class...])
#
# The test of class C is named pC and carries LABELS, then EXTRA_LABEL unless C is one of
# EXCEPT, then x11 for a class named *X11Test (which runs on a private Xvfb). LAUNCHER goes
# before the runner (e.g. a script that skips where the VM cannot run). Without VM the
# runner uses the java on the path.
function(zuvi_add_java_class_tests)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "PREFIX;BUILD;VM;TIMEOUT;SKIP_RETURN_CODE;EXTRA_LABEL"
    "LABELS;LAUNCHER;EXCEPT")
  if(arg_UNPARSED_ARGUMENTS OR NOT arg_BUILD OR NOT arg_LABELS)
    message(FATAL_ERROR "zuvi_add_java_class_tests: BUILD and LABELS are needed (unknown: ${arg_UNPARSED_ARGUMENTS})")
  endif()
  set(vm "")
  if(arg_VM)
    set(vm --vm ${arg_VM})
  endif()
  foreach(src ${ZUVI_JAVA_TEST_SOURCES})
    get_filename_component(name ${src} NAME_WE)
    if(NOT name MATCHES "Test$")
      continue()
    endif()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/java/src/test/java ${src})
    string(REGEX REPLACE "\\.java$" "" cls ${rel})
    string(REPLACE "/" "." cls ${cls})
    set(labels ${arg_LABELS})
    if(arg_EXTRA_LABEL AND NOT cls IN_LIST arg_EXCEPT)
      list(APPEND labels ${arg_EXTRA_LABEL})
    endif()
    set(xvfb "")
    if(name MATCHES "X11Test$")
      list(APPEND labels x11)
      set(xvfb "--xvfb")
    endif()
    add_test(NAME ${arg_PREFIX}${cls}
      COMMAND ${arg_LAUNCHER} ${ZUVI_JAVA_TEST_RUNNER} ${vm} ${xvfb} ${arg_BUILD} ${cls})
    set_tests_properties(${arg_PREFIX}${cls} PROPERTIES ENVIRONMENT "${ZUVI_TEST_ENV}" LABELS "${labels}")
    if(arg_TIMEOUT)
      set_tests_properties(${arg_PREFIX}${cls} PROPERTIES TIMEOUT ${arg_TIMEOUT})
    endif()
    if(arg_SKIP_RETURN_CODE)
      set_tests_properties(${arg_PREFIX}${cls} PROPERTIES SKIP_RETURN_CODE ${arg_SKIP_RETURN_CODE})
    endif()
  endforeach()
endfunction()
