# The arm64 shared objects the 64-bit ARM build links, each as NAME|OBJECT|PACKAGE (as in
# linux-x86-libraries.cmake). Read by the toolchain, which makes the links the linker
# finds, and by the gate in cmake/linux-aarch64.cmake, which builds the arm64 platform
# only when every one is there.
set(ZUVI_ARM64_LIBDIR /usr/lib/aarch64-linux-gnu)
set(ZUVI_ARM64_LIBRARIES
  "SDL|libSDL-1.2.so.0|libsdl1.2debian:arm64"
  "SDL_image|libSDL_image-1.2.so.0|libsdl-image1.2:arm64"
  "smpeg|libsmpeg-0.4.so.0|libsmpeg0:arm64"
  "SDL_ttf|libSDL_ttf-2.0.so.0|libsdl-ttf2.0-0:arm64"
  "SDL_gfx|libSDL_gfx.so.15|libsdl-gfx1.2-5:arm64"
  "freetype|libfreetype.so.6|libfreetype6:arm64"
  "png16|libpng16.so.16|libpng16-16:arm64"
  "X11|libX11.so.6|libx11-6:arm64"
  "SDL_mixer|libSDL_mixer-1.2.so.0|libsdl-mixer1.2:arm64")
