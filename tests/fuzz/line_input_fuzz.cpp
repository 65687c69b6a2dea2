// libFuzzer target: the line input's editing on random key sequences, with a
// random initial text and a small buffer, ended by Return.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sfont/SFont.h"

namespace {

SDL_Surface* gScreen = nullptr;
SDL_Surface* gFontImage = nullptr;
FontInfo gFont;

// A font of 95 glyphs, each 1 to 4 columns wide, made in memory.
void setUp() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_Init(SDL_INIT_VIDEO);
    gScreen = SDL_SetVideoMode(160, 40, 32, SDL_SWSURFACE);
    int w = 0;
    std::vector<int> widths;
    for (int k = 0; k < 95; k++) widths.push_back(1 + k % 4);
    for (int k : widths) w += k + 1;
    w += 1;
    gFontImage = SDL_CreateRGBSurface(SDL_SWSURFACE, w, 8, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_FillRect(gFontImage, nullptr, SDL_MapRGB(gFontImage->format, 0, 0, 0));
    Uint32* row = static_cast<Uint32*>(gFontImage->pixels);
    Uint32 magenta = SDL_MapRGB(gFontImage->format, 255, 0, 255);
    int x = 0;
    row[x++] = magenta;
    for (int k : widths) {
        for (int i = 0; i < k; i++) {
            for (int yy = 1; yy < 7; yy++) static_cast<Uint32*>(gFontImage->pixels)[yy * gFontImage->pitch / 4 + x + i] = 0xFFFFFF;
        }
        x += k;
        row[x++] = magenta;
    }
    memset(&gFont, 0, sizeof gFont);
    gFont.image = gFontImage;
    InitFont2(&gFont);
}

void pushKey(Uint16 unicode, SDLKey sym) {
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.unicode = unicode;
    SDL_PushEvent(&e);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (gScreen == nullptr) setUp();
    if (gScreen == nullptr || size < 3) return 0;
    size_t capacity = 2 + data[0] % 32;
    int width = data[1] % 200;
    size_t initial = data[2] % capacity;
    std::vector<char> buf(capacity + 16, '\x7f');  // the guard bytes must survive
    for (size_t i = 0; i < initial; i++) buf[i] = static_cast<char>(' ' + (i * 7) % 90);
    buf[initial] = '\0';
    SDL_Event drain;
    while (SDL_PollEvent(&drain)) {}
    size_t keys = 0;
    for (size_t i = 3; i + 1 < size && keys < 100; i += 2, keys++) {
        Uint16 unicode = data[i];
        if (unicode == 13) unicode = 12;  // Return only at the end
        pushKey(unicode, static_cast<SDLKey>(data[i + 1]));
    }
    pushKey(13, SDLK_RETURN);
    SFont_InternalInputSized(gScreen, &gFont, 2, 4, width, buf.data(), capacity);
    size_t len = strnlen(buf.data(), capacity);
    if (len >= capacity) abort();  // no NUL inside the buffer
    for (size_t i = capacity; i < buf.size(); i++)
        if (buf[i] != '\x7f') abort();  // written past the buffer
    return 0;
}
