# The programs of the font subsystem (native/programs/), built from the font engine on
# their own.
pkg_check_modules(SDL_TTF REQUIRED IMPORTED_TARGET SDL_ttf)

set(ZUVI_SFONT_ENGINE ${CMAKE_SOURCE_DIR}/native/sfont/SFont.cpp)

add_executable(ZEdovOvevaz ${CMAKE_SOURCE_DIR}/native/programs/ZEdovOvevaz.cpp ${ZUVI_SFONT_ENGINE})
target_include_directories(ZEdovOvevaz PRIVATE ${CMAKE_SOURCE_DIR}/native)
target_link_libraries(ZEdovOvevaz PRIVATE PkgConfig::SDL)

add_executable(zuvi-mkfont ${CMAKE_SOURCE_DIR}/native/programs/zuvi-mkfont.cpp)
target_link_libraries(zuvi-mkfont PRIVATE PkgConfig::SDL_TTF PkgConfig::SDL)

include(GNUInstallDirs)

# The native tests compare the maker's fonts with SDL_ttf's own rendering.
target_link_libraries(zuvi_native_tests PRIVATE PkgConfig::SDL_TTF)
add_dependencies(zuvi_native_tests zuvi-mkfont ZEdovOvevaz)

# The text example, drawing with every shipped font into a BMP file.
if(TARGET zuvi_examples_jar AND EXISTS ${CMAKE_SOURCE_DIR}/examples/src/examples/Text.java)
  add_test(NAME example:text
    COMMAND java -Dzuvi.library.path=$<TARGET_FILE:zuvi>
      -cp ${CMAKE_BINARY_DIR}/zuvi.jar:${CMAKE_BINARY_DIR}/zuvi-examples.jar
      examples.Text ${CMAKE_SOURCE_DIR}/assets/fonts --save ${CMAKE_BINARY_DIR}/text-example.bmp)
  set_tests_properties(example:text PROPERTIES ENVIRONMENT "${ZUVI_TEST_ENV}" LABELS example
    PASS_REGULAR_EXPRESSION "Zuvi: text example done")
endif()
