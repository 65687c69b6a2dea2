# Test tool for the event tests on Xvfb: sends a window the close request that
# a window manager would send.
find_package(X11 REQUIRED)
add_executable(zuvi-wm-close ${CMAKE_SOURCE_DIR}/tests/tools/zuvi-wm-close.c)
target_link_libraries(zuvi-wm-close PRIVATE X11::X11)
add_dependencies(zuvitest zuvi-wm-close)
