# The example programs, compiled against zuvi.jar.
file(GLOB_RECURSE ZUVI_EXAMPLE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/src/*.java)
add_jar(zuvi_examples_jar
  SOURCES ${ZUVI_EXAMPLE_SOURCES}
  INCLUDE_JARS zuvi_jar
  OUTPUT_NAME zuvi-examples)
add_test(NAME example:hello
  COMMAND ${CMAKE_SOURCE_DIR}/tools/run-main.sh ${CMAKE_BINARY_DIR})
set_tests_properties(example:hello PROPERTIES ENVIRONMENT "${ZUVI_TEST_ENV}" LABELS example
  PASS_REGULAR_EXPRESSION "Zuvi: SDL stopped")
