# Test-only stand-in for SDL's joystick functions (preloaded into child JVMs by
# the joystick tests: no joystick device exists on these machines). Never installed.
add_library(zuvijoystub SHARED ${CMAKE_SOURCE_DIR}/tests/joystub/joystub.c)
target_include_directories(zuvijoystub PRIVATE ${SDL_INCLUDE_DIRS} ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(zuvijoystub PRIVATE PkgConfig::SDL)
set_target_properties(zuvijoystub PROPERTIES C_VISIBILITY_PRESET default)
add_dependencies(zuvitest zuvijoystub)
