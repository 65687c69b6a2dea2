# The shared objects of another architecture, for a build on an x86_64 Debian machine with
# that architecture's runtime packages beside the x86_64 ones. SDL's -dev packages are not
# co-installable across architectures, but their headers are the same for every one: the
# build compiles with the x86_64 headers and links the other architecture's shared objects
# through a directory of links and pkg-config files made here.
# Set before including: ZUVI_FOREIGN_LIBDIR (e.g. /usr/lib/i386-linux-gnu),
# ZUVI_FOREIGN_LIBRARIES (NAME|OBJECT|PACKAGE entries, as in linux-x86-libraries.cmake) and
# ZUVI_FOREIGN_NAME (the link directory's name in the build directory).

# Links named as a linker looks for them (libSDL.so, ...) to the runtime objects, and
# pkg-config files pointing there, in the build directory (not in the scratch projects of
# try_compile, which need none).
get_property(zuvi_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT zuvi_in_try_compile)
  set(ZUVI_FOREIGN_LINKS ${CMAKE_BINARY_DIR}/${ZUVI_FOREIGN_NAME})
  file(MAKE_DIRECTORY ${ZUVI_FOREIGN_LINKS}/pkgconfig)
  foreach(entry ${ZUVI_FOREIGN_LIBRARIES})
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 name)
    list(GET entry 1 object)
    if(EXISTS ${ZUVI_FOREIGN_LIBDIR}/${object})
      file(CREATE_LINK ${ZUVI_FOREIGN_LIBDIR}/${object} ${ZUVI_FOREIGN_LINKS}/lib${name}.so SYMBOLIC)
    endif()
  endforeach()
  foreach(pc sdl SDL_image SDL_ttf SDL_mixer)
    set(src /usr/lib/x86_64-linux-gnu/pkgconfig/${pc}.pc)
    if(EXISTS ${src})
      file(READ ${src} text)
      string(REPLACE "\${prefix}/lib/x86_64-linux-gnu" "${ZUVI_FOREIGN_LINKS}" text "${text}")
      file(WRITE ${ZUVI_FOREIGN_LINKS}/pkgconfig/${pc}.pc "${text}")
    endif()
  endforeach()
  # The libraries whose .pc files pull in further ones (static-only needs):
  # written here with just what linking the shared objects takes.
  foreach(pc "SDL_gfx;SDL_gfx;SDL;sdl >= 1.2.0" "freetype2;freetype;freetype2;" "libpng;png16;libpng16;"
             "libpng16;png16;libpng16;")
    list(GET pc 0 name)
    list(GET pc 1 lib)
    list(GET pc 2 inc)
    list(GET pc 3 requires)
    file(WRITE ${ZUVI_FOREIGN_LINKS}/pkgconfig/${name}.pc
      "Name: ${name}\nDescription: ${ZUVI_FOREIGN_NAME} ${name}\nVersion: 99\nRequires: ${requires}\n"
      "Libs: -L${ZUVI_FOREIGN_LINKS} -l${lib}\nCflags: -I/usr/include/${inc}\n")
  endforeach()
  set(ENV{PKG_CONFIG_LIBDIR} ${ZUVI_FOREIGN_LINKS}/pkgconfig)
  # pkg-config must not drop the -L of this directory as a system one.
  set(ENV{PKG_CONFIG_ALLOW_SYSTEM_LIBS} 1)
  list(PREPEND CMAKE_LIBRARY_PATH ${ZUVI_FOREIGN_LINKS})
endif()
# GoogleTest built from Debian's sources for this architecture (see gtest-from-source/).
set(GTest_DIR ${CMAKE_CURRENT_LIST_DIR}/gtest-from-source)
