# The Sound example, heard on SDL's disk audio driver.
add_test(NAME example:sound
  COMMAND ${CMAKE_SOURCE_DIR}/tests/run-sound-example.sh ${CMAKE_BINARY_DIR}
    ${CMAKE_SOURCE_DIR}/tests/fixtures/audio/stereo16.wav)
set_tests_properties(example:sound PROPERTIES ENVIRONMENT "${ZUVI_TEST_ENV}" LABELS example
  PASS_REGULAR_EXPRESSION "Zuvi: the device heard")

# Audio benchmark (not a test): cmake --build build --target bench-audio
add_jar(zuvi_audio_bench_jar
  SOURCES ${CMAKE_SOURCE_DIR}/bench/audio/AudioBench.java
  INCLUDE_JARS zuvi_jar
  OUTPUT_NAME zuvi-audio-bench)
set_target_properties(zuvi_audio_bench_jar PROPERTIES EXCLUDE_FROM_ALL TRUE)
add_custom_target(bench-audio
  COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null SDL_DISKAUDIODELAY=0
    java -Dzuvi.library.path=${CMAKE_BINARY_DIR}/libzuvi.so
    -cp ${CMAKE_BINARY_DIR}/zuvi.jar:${CMAKE_BINARY_DIR}/zuvi-audio-bench.jar
    bench.audio.AudioBench ${CMAKE_SOURCE_DIR}/tests/fixtures/audio/stereo16.wav
  DEPENDS zuvi zuvi_audio_bench_jar
  USES_TERMINAL)

# The C reference of the device face (SDL_mixer from C) (bench/run.sh runs it beside the "mixer" group).
add_executable(zuvi-bench-mixer ${CMAKE_SOURCE_DIR}/bench/native/zuvi-bench-mixer.c)
target_include_directories(zuvi-bench-mixer PRIVATE ${CMAKE_SOURCE_DIR}/bench/native)
target_link_libraries(zuvi-bench-mixer PRIVATE PkgConfig::ZUVI_MIXER PkgConfig::SDL)
