/* The C scene's text without the font engine: one colour-keyed glyph cell per
 * character from a strip of the printable ASCII characters. */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>

static SDL_Surface *glyphs;
static int cell;

void scene_text_init(const char *fixtures_dir, const char *font) {
    (void)font;
    char path[4096];
    snprintf(path, sizeof path, "%s/glyphs.bmp", fixtures_dir);
    SDL_Surface *raw = SDL_LoadBMP(path);
    if (raw == NULL) {
        fprintf(stderr, "zuvi-bench-c: %s: %s\n", path, SDL_GetError());
        exit(1);
    }
    glyphs = SDL_DisplayFormat(raw);
    SDL_FreeSurface(raw);
    SDL_SetColorKey(glyphs, SDL_SRCCOLORKEY, SDL_MapRGB(glyphs->format, 0, 0, 0));
    cell = glyphs->w / 95;
}

void scene_text_draw(SDL_Surface *target, int x, int y, const char *text) {
    for (const char *c = text; *c; c++) {
        SDL_Rect s = {(Sint16)((*c - 32) * cell), 0, (Uint16)cell, (Uint16)glyphs->h};
        SDL_Rect d = {(Sint16)x, (Sint16)y, 0, 0};
        if (*c != ' ') SDL_BlitSurface(glyphs, &s, target, &d);
        x += cell;
    }
}

int scene_text_width(const char *text) {
    (void)text;
    return -1;
}
