# SDL_gfx (primitives, rotation and zoom) for the sdl.ext.gfx natives.
pkg_check_modules(SDL_GFX REQUIRED IMPORTED_TARGET SDL_gfx)
target_link_libraries(zuvi_objs PUBLIC PkgConfig::SDL_GFX)
foreach(t zuvi zuvi_native_tests zuvi-bench-registry)
  if(TARGET ${t})
    target_link_libraries(${t} PRIVATE PkgConfig::SDL_GFX)
  endif()
endforeach()
