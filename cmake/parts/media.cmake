# Test-only stand-in for SDL's CD-ROM functions (preloaded into child JVMs by
# the CD tests, since no machine here has a drive). Never installed.
add_library(zuvicdstub SHARED ${CMAKE_SOURCE_DIR}/tests/cdstub/cdstub.c)
target_include_directories(zuvicdstub PRIVATE ${SDL_INCLUDE_DIRS} ${CMAKE_SOURCE_DIR}/tests)
set_target_properties(zuvicdstub PROPERTIES C_VISIBILITY_PRESET default)
