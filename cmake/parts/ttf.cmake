# SDL_ttf (and FreeType, for kerning pairs) for the sdl.ext.ttf natives.
pkg_check_modules(ZUVI_TTF REQUIRED IMPORTED_TARGET SDL_ttf freetype2)
target_link_libraries(zuvi_objs PUBLIC PkgConfig::ZUVI_TTF)
foreach(t zuvi zuvi_native_tests zuvi-bench-registry)
  if(TARGET ${t})
    target_link_libraries(${t} PRIVATE PkgConfig::ZUVI_TTF)
  endif()
endforeach()
