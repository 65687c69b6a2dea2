// Reading image files with SDL_image, shared by the fixed and the face's loaders.
#pragma once

#include <SDL.h>

// IMG_LoadTyped_RW of the file (the extension names the type for formats
// without a signature), read through a stream that pads reads past the end
// of the file; nullptr with SDL_image's error text set when it fails.
SDL_Surface* loadImageFile(const char* path);
