# libpng for saving surfaces as PNG (sdl.ext.png).
pkg_check_modules(ZUVI_PNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(zuvi_objs PUBLIC PkgConfig::ZUVI_PNG)
foreach(t zuvi zuvi_native_tests zuvi-bench-registry)
  if(TARGET ${t})
    target_link_libraries(${t} PRIVATE PkgConfig::ZUVI_PNG)
  endif()
endforeach()
