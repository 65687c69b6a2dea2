# 32-bit x86 Linux on an x86_64 Debian machine (g++-multilib and the i386 runtime
# packages beside the x86_64 ones). SDL's -dev packages are not co-installable across
# architectures, but their headers are the same for both: the build compiles with the
# x86_64 headers and -m32, and links the i386 shared objects through a directory of
# links and pkg-config files made here.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_FLAGS_INIT -m32)
set(CMAKE_CXX_FLAGS_INIT -m32)
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -m32)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -m32)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-x86-libraries.cmake)

# Links named as a linker looks for them (libSDL.so, ...) to the i386 runtime objects,
# and pkg-config files pointing there, in the build directory (not in the scratch
# projects of try_compile, which need none).
get_property(zuvi_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT zuvi_in_try_compile)
  set(ZUVI_I386_LINKS ${CMAKE_BINARY_DIR}/i386-link)
  file(MAKE_DIRECTORY ${ZUVI_I386_LINKS}/pkgconfig)
  foreach(entry ${ZUVI_I386_LIBRARIES})
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 name)
    list(GET entry 1 object)
    if(EXISTS ${ZUVI_I386_LIBDIR}/${object})
      file(CREATE_LINK ${ZUVI_I386_LIBDIR}/${object} ${ZUVI_I386_LINKS}/lib${name}.so SYMBOLIC)
    endif()
  endforeach()
  foreach(pc sdl SDL_image SDL_ttf SDL_mixer)
    set(src /usr/lib/x86_64-linux-gnu/pkgconfig/${pc}.pc)
    if(EXISTS ${src})
      file(READ ${src} text)
      string(REPLACE "\${prefix}/lib/x86_64-linux-gnu" "${ZUVI_I386_LINKS}" text "${text}")
      file(WRITE ${ZUVI_I386_LINKS}/pkgconfig/${pc}.pc "${text}")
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
    file(WRITE ${ZUVI_I386_LINKS}/pkgconfig/${name}.pc
      "Name: ${name}\nDescription: i386 ${name}\nVersion: 99\nRequires: ${requires}\n"
      "Libs: -L${ZUVI_I386_LINKS} -l${lib}\nCflags: -I/usr/include/${inc}\n")
  endforeach()
  set(ENV{PKG_CONFIG_LIBDIR} ${ZUVI_I386_LINKS}/pkgconfig)
  # pkg-config must not drop the -L of this directory as a system one.
  set(ENV{PKG_CONFIG_ALLOW_SYSTEM_LIBS} 1)
  list(PREPEND CMAKE_LIBRARY_PATH ${ZUVI_I386_LINKS})
endif()
set(ZUVI_PLATFORM_BUILD linux-x86)
# GoogleTest built from Debian's sources for this word size (see gtest-linux-x86/).
set(GTest_DIR ${CMAKE_CURRENT_LIST_DIR}/gtest-linux-x86)
