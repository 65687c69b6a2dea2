# The example programs, compiled against zuvi.jar.
file(GLOB_RECURSE ZUVI_EXAMPLE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/src/*.java)
add_jar(zuvi_examples_jar
  SOURCES ${ZUVI_EXAMPLE_SOURCES}
  INCLUDE_JARS zuvi_jar
  OUTPUT_NAME zuvi-examples)

add_test(NAME example:hello
  COMMAND java -Dzuvi.library.path=${CMAKE_BINARY_DIR}/libzuvi.so
    -cp ${CMAKE_BINARY_DIR}/zuvi.jar:${CMAKE_BINARY_DIR}/zuvi-examples.jar examples.Hello)
set_tests_properties(example:hello PROPERTIES ENVIRONMENT "${ZUVI_TEST_ENV}" LABELS example
  PASS_REGULAR_EXPRESSION "Zuvi: SDL stopped")

# The README's main command without a display: the showcase on a private Xvfb, a screenshot.
add_test(NAME example:showcase
  COMMAND env -u DISPLAY ZUVI_SHOT=${CMAKE_BINARY_DIR}/example-showcase/showcase.png ZUVI_SECONDS=2
    ${CMAKE_SOURCE_DIR}/tools/run-main.sh ${CMAKE_BINARY_DIR})
set_tests_properties(example:showcase PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;LC_ALL=C.UTF-8"
  LABELS "example;x11" TIMEOUT 300
  PASS_REGULAR_EXPRESSION "Showcase screenshot: ${CMAKE_BINARY_DIR}/example-showcase/showcase.png")

# The README's first program compiles and prints what the README shows.
add_test(NAME example:readme
  COMMAND ${CMAKE_SOURCE_DIR}/tests/readme-example.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}/README.md)
set_tests_properties(example:readme PROPERTIES LABELS example TIMEOUT 300)

# Every tools/dev.sh command the README shows, in a quick form.
add_test(NAME readme:commands
  COMMAND ${CMAKE_SOURCE_DIR}/tests/readme-commands.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
set_tests_properties(readme:commands PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8" LABELS "example;x11" TIMEOUT 900
  RUN_SERIAL TRUE)

# The README's layout table names every folder, only folders that exist, and each class
# where its natives are.
add_test(NAME readme:layout
  COMMAND ${CMAKE_SOURCE_DIR}/tests/readme-layout.sh ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/README.md)
set_tests_properties(readme:layout PROPERTIES LABELS docs)
