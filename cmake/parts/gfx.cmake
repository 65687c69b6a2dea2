# SDL_gfx (primitives, rotation and zoom) for the sdl.ext.gfx natives.
pkg_check_modules(SDL_GFX REQUIRED IMPORTED_TARGET SDL_gfx)
target_link_libraries(zuvi_native_deps INTERFACE PkgConfig::SDL_GFX)
