// ZEdovOvevaz: shows a bitmap font's sample text in a window, or writes a
// picture of the font's name to a BMP file, then waits for the user.
//
//   ZEdovOvevaz FONTFILE [TEXTTOPRINT] [namepic]
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sfont/SFont.h"

SDL_Surface* screen = nullptr;

void init_SDL() {
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        fprintf(stderr, "Couldn't initialize SDL: %s\n", SDL_GetError());
        exit(1);
    }
    atexit(SDL_Quit);
    screen = SDL_SetVideoMode(640, 480, 0, SDL_RESIZABLE);
    if (screen == nullptr) {
        fprintf(stderr, "Couldn't set %dx%dx%d video mode: %s\n", 640, 480, 16, SDL_GetError());
        exit(1);
    }
    SDL_WM_SetCaption("SFont Font Viewer", "ZEdovOvevaz");
}

namespace {

// The font's name drawn on the font's own background colour, as wide as the
// name and as tall as the glyphs; also shown at the window's top left.
void writeNamePicture(const char* path) {
    std::string name(path);
    std::string::size_type dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);

    SDL_Surface* font = InternalFont.image;
    int w = TextWidth(name.c_str());
    int h = InternalFont.height - 1;
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, w > 0 ? w : 1, h > 0 ? h : 1, 24,
                                                0x0000ff, 0x00ff00, 0xff0000, 0);
    if (picture == nullptr) return;
    Uint8 r, g, b;
    SDL_GetRGB(font->format->colorkey, font->format, &r, &g, &b);
    SDL_FillRect(picture, nullptr, SDL_MapRGB(picture->format, r, g, b));
    PutString(picture, 0, 0, name.c_str());

    std::string file = name + ".bmp";
    SDL_SaveBMP_RW(picture, SDL_RWFromFile(file.c_str(), "wb"), 1);
    SDL_BlitSurface(picture, nullptr, screen, nullptr);
    SDL_FreeSurface(picture);
}

}  // namespace

int main(int, char** argv) {
    init_SDL();
    if (argv[1] == nullptr) {
        puts("SFont Font Viewer");
        puts("Usage:\n");
        puts("ZEdovOvevaz FONTFILE [TEXTTOPRINT] [namepic]\n");
        exit(0);
    }
    InitFont(IMG_Load(argv[1]));

    if (argv[2] == nullptr) {
        PutString(screen, 0, 0, argv[1]);
        XCenteredString(screen, 60, "SFont Font Viewer");
        XCenteredString(screen, 300, "This text is for testing purposes.");
        XCenteredString(screen, 360, "This one, too <>%&-~|/_#+");
    } else if (strcmp(argv[2], "namepic") == 0) {
        writeNamePicture(argv[1]);
    } else {
        PutString(screen, 0, 0, argv[2]);
    }
    SDL_UpdateRect(screen, 0, 0, 0, 0);

    SDL_EventState(SDL_KEYUP, SDL_IGNORE);
    SDL_EventState(SDL_ACTIVEEVENT, SDL_IGNORE);
    SDL_EventState(SDL_MOUSEMOTION, SDL_IGNORE);
    SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
    SDL_Event event;
    SDL_WaitEvent(&event);
    exit(0);
}
