# SDL_mixer (channels, music in every format it decodes) for the sdl.audio device face.
pkg_check_modules(ZUVI_MIXER REQUIRED IMPORTED_TARGET SDL_mixer)
target_link_libraries(zuvi_native_deps INTERFACE PkgConfig::ZUVI_MIXER)

# The differential tests' reference: the same scenarios through SDL_mixer called from C.
add_executable(zuvi-mixer-reference ${CMAKE_SOURCE_DIR}/tests/mixer/zuvi-mixer-reference.c)
target_link_libraries(zuvi-mixer-reference PRIVATE PkgConfig::ZUVI_MIXER PkgConfig::SDL)
add_dependencies(zuvi_tests_jar zuvi-mixer-reference)
