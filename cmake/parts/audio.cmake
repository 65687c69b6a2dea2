# The Sound example, heard on SDL's disk audio driver.
add_test(NAME example:sound
  COMMAND ${CMAKE_SOURCE_DIR}/tests/run-sound-example.sh ${CMAKE_BINARY_DIR}
    ${CMAKE_SOURCE_DIR}/tests/fixtures/audio/stereo16.wav)
set_tests_properties(example:sound PROPERTIES ENVIRONMENT "${ZUVI_TEST_ENV}" LABELS example
  PASS_REGULAR_EXPRESSION "Zuvi: the device heard")
