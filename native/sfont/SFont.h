// Bitmap fonts stored as images, and a blocking line input drawn with them.
//
// A font image carries its own layout: magenta marker runs along row 0
// separate the glyphs of the characters 33 ("!") upward, and the pixel at the
// bottom-left corner is the transparent colour. The engine works on SDL
// surfaces only and knows nothing of Java or handles.
#pragma once

#include <SDL.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SFONT_MAX_RUNS 256

typedef struct {
    SDL_Surface* image;                  // not owned
    int marker_edges[2 * SFONT_MAX_RUNS]; // run n: start at 2n, end at 2n+1
    int height;                          // image height, marker row included
    int runs;                            // runs the last scan found for image
} FontInfo;

// The process-wide default font; starts without an image.
extern FontInfo InternalFont;

// The raw value of pixel (x, y). A point outside the surface reads nothing
// and gives 0 (an x outside also prints a one-line report).
Uint32 GetPixel(SDL_Surface* surface, int x, int y);

// Scans font->image's marker row (at most SFONT_MAX_RUNS runs; further runs
// are dropped), sets the height and the image's colour key. Without an image
// it prints "The font has not been loaded!" and ends the process (status 1).
void InitFont2(FontInfo* font);
void InitFont(SDL_Surface* image);

// Draws text with the pen starting at x and glyph tops at y. A byte without a
// glyph in this font draws nothing and does not move the pen.
void PutString2(SDL_Surface* target, FontInfo* font, int x, int y, const char* text);
void PutString(SDL_Surface* target, int x, int y, const char* text);

// The pen's travel in PutString2 for text.
int TextWidth2(FontInfo* font, const char* text);
int TextWidth(const char* text);

// Draws text centred horizontally on target at y.
void XCenteredString2(SDL_Surface* target, FontInfo* font, int y, const char* text);
void XCenteredString(SDL_Surface* target, int y, const char* text);

// ---- Line input ----------------------------------------------------------
// Lets the user edit text at (x, y) on target, no wider than width pixels,
// until Return; runs its own event loop on SDL's queue. The buffer must hold
// SFONT_INPUT_CAPACITY bytes: the input accepts no character that would
// leave no room for the NUL.
#define SFONT_INPUT_CAPACITY 4096
void SFont_InternalInput(SDL_Surface* target, FontInfo* font, int x, int y, int width, char* text);
void SFont_Input2(SDL_Surface* target, FontInfo* font, int x, int y, int width, char* text);
void SFont_Input(SDL_Surface* target, int x, int y, int width, char* text);

// The same with an explicit buffer size in bytes, NUL included. When the
// initial text already fills it, characters are removed but none is added.
void SFont_InternalInputSized(SDL_Surface* target, FontInfo* font, int x, int y, int width,
                              char* text, size_t capacity);

// The same, ending (with the line as typed so far) as soon as stop(context)
// answers non-zero; it is asked at least every 10 ms. A null stop never
// answers.
void SFont_InternalInputStoppable(SDL_Surface* target, FontInfo* font, int x, int y, int width, char* text,
                                  size_t capacity, int (*stop)(void*), void* context);

#ifdef __cplusplus
}
#endif
