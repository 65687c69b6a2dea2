# Reference natives of the video face's benchmarks (bench/video-face.sh).
add_library(zuvibenchvideo SHARED ${CMAKE_SOURCE_DIR}/bench/native/zuvi-bench-video.c)
target_include_directories(zuvibenchvideo PRIVATE ${JNI_INCLUDE_DIRS})
target_link_libraries(zuvibenchvideo PRIVATE PkgConfig::SDL)
set_target_properties(zuvibenchvideo PROPERTIES C_VISIBILITY_PRESET default)

add_test(NAME bench:video-face-smoke
  COMMAND ${CMAKE_SOURCE_DIR}/bench/video-face.sh --no-build --quick --build ${CMAKE_BINARY_DIR})
set_tests_properties(bench:video-face-smoke PROPERTIES LABELS bench TIMEOUT 600
  PASS_REGULAR_EXPRESSION "\\| 500 sprites, SpriteBatch vs a C loop of SDL_BlitSurface \\(opaque\\) \\| [0-9.]+ ns"
  FAIL_REGULAR_EXPRESSION "video-face: .* failed")
