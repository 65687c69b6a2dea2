# The drawing example, run on the dummy driver; its saved BMP is checked by ImageMagick.
add_test(NAME example:draw
  COMMAND ${CMAKE_SOURCE_DIR}/tests/run-draw-example.sh ${CMAKE_BINARY_DIR})
set_tests_properties(example:draw PROPERTIES ENVIRONMENT "${ZUVI_TEST_ENV}" LABELS example
  PASS_REGULAR_EXPRESSION "Zuvi: the saved picture shows what was drawn")
