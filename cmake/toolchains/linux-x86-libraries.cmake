# The i386 shared objects the 32-bit x86 build links, each as NAME|OBJECT|PACKAGE: the
# linker's name (-lNAME), the object in /usr/lib/i386-linux-gnu and the Debian package
# that holds it (tools/setup.sh installs them). Read by the toolchain, which makes the
# links the linker finds, and by the gate in cmake/parts/packaging.cmake, which builds
# the 32-bit platform only when every one is there.
set(ZUVI_I386_LIBDIR /usr/lib/i386-linux-gnu)
set(ZUVI_I386_LIBRARIES
  "SDL|libSDL-1.2.so.0|libsdl1.2debian:i386"
  "SDL_image|libSDL_image-1.2.so.0|libsdl-image1.2:i386"
  "smpeg|libsmpeg-0.4.so.0|libsmpeg0:i386"
  "SDL_ttf|libSDL_ttf-2.0.so.0|libsdl-ttf2.0-0:i386"
  "SDL_gfx|libSDL_gfx.so.15|libsdl-gfx1.2-5:i386"
  "freetype|libfreetype.so.6|libfreetype6:i386"
  "png16|libpng16.so.16|libpng16-16:i386"
  "X11|libX11.so.6|libx11-6:i386"
  "SDL_mixer|libSDL_mixer-1.2.so.0|libsdl-mixer1.2:i386")
