# libpng for saving surfaces as PNG (sdl.ext.png).
pkg_check_modules(ZUVI_PNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(zuvi_native_deps INTERFACE PkgConfig::ZUVI_PNG)
