# SDL_ttf (and FreeType, for kerning pairs) for the sdl.ext.ttf natives.
pkg_check_modules(ZUVI_TTF REQUIRED IMPORTED_TARGET SDL_ttf freetype2)
target_link_libraries(zuvi_native_deps INTERFACE PkgConfig::ZUVI_TTF)
