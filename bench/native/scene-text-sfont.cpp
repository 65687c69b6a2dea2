// The C scene's text with the library's own font engine, called directly:
// the scene's text then costs what it costs without the JNI layer.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "sfont/SFont.h"

extern "C" void scene_text_init(const char *fixtures_dir, const char *font) {
    (void)fixtures_dir;
    SDL_Surface *image = SDL_LoadBMP(font);
    if (image == nullptr) {
        std::fprintf(stderr, "zuvi-bench-c: %s: %s\n", font, SDL_GetError());
        std::exit(1);
    }
    InitFont(image);
}

extern "C" void scene_text_draw(SDL_Surface *target, int x, int y, const char *text) {
    PutString(target, x, y, text);
}

extern "C" int scene_text_width(const char *text) {
    return TextWidth(text);
}
