// The line input, driven by key events pushed into SDL's queue on the dummy
// video driver. Every sequence ends with Return, so no test can hang.
#include "sfont/SFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Feeds scripted key events to the line input and checks the text left in the buffer, the pixels
// on the screen and the state put back afterwards. The keys are queued before the input call,
// which takes them up to the first Return; only the cursor test pushes its Return from a second
// thread, once it has looked at the screen. The helper type() runs one such sequence with guard
// bytes behind the buffer. The fixture starts SDL and loads the font anew for each test, so within
// one test the queue, the screen and the font are shared by all its cases.
constexpr int kReturn = 13, kBackspace = 8, kEscape = 27, kTab = 9;
// The negative codes are pushKey's own markers: characters are never negative, so the two cannot
// be confused.
constexpr int kRelease = -1000;  // a key release of the previous key
constexpr int kQuit = -1001;     // a window close request
constexpr int kArrow = -1002;    // an arrow key: no character

void pushKey(int code) {
    SDL_Event e;
    memset(&e, 0, sizeof e);
    if (code == kQuit) {
        e.type = SDL_QUIT;
    } else if (code == kRelease) {
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
    } else {
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        // Codes from 128 up get no key symbol, so 0x263a arrives with sym 0 and only the unicode
        // field tells what was typed.
        e.key.keysym.sym = code == kArrow ? SDLK_LEFT : static_cast<SDLKey>(code < 128 ? code : 0);
        e.key.keysym.unicode = static_cast<Uint16>(code == kArrow ? 0 : code);
    }
    // ASSERT needs a function returning void. It leaves only pushKey, so after a failed push
    // pushKeys still goes on with the next key.
    ASSERT_EQ(SDL_PushEvent(&e), 0);
}

void pushKeys(const std::vector<int>& codes) {
    for (int c : codes) pushKey(c);
}

class SFontInput : public testing::Test {
protected:
    void SetUp() override {
        // The 0 keeps a driver already set in the environment. The variable has to be in place
        // before SDL_Init, which reads it.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        screen = SDL_SetVideoMode(320, 120, 32, SDL_SWSURFACE);
        ASSERT_NE(screen, nullptr);
        std::string path = std::string(ZUVI_SOURCE_DIR) + "/assets/fonts/sans24.bmp";
        memset(&font, 0, sizeof font);
        font.image = SDL_LoadBMP(path.c_str());
        ASSERT_NE(font.image, nullptr) << path;
        InitFont2(&font);
        ASSERT_EQ(font.runs, 95);
    }
    void TearDown() override {
        // The screen is not freed here: the surface from SDL_SetVideoMode belongs to SDL, and
        // SDL_Quit releases it.
        if (font.image) SDL_FreeSurface(font.image);
        SDL_Quit();
    }

    // Runs one input over a copy of the initial text and returns the result. The keys must hold a
    // Return unless another thread pushes one, or the call would not come back.
    std::string type(const char* initial, const std::vector<int>& keys, int width = 300,
                     size_t capacity = SFONT_INPUT_CAPACITY) {
        std::vector<char> buf(capacity + 16, 'Z');
        strcpy(buf.data(), initial);
        pushKeys(keys);
        SFont_InternalInputSized(screen, &font, 4, 10, width, buf.data(), capacity);
        // An initial text longer than the capacity rightly occupies bytes beyond it, so the check
        // starts after whichever is longer. With "abc" and capacity 2 the buffer has 18 bytes and
        // 4 to 17 must still be 'Z'.
        for (size_t i = std::max(capacity, strlen(initial) + 1); i < buf.size(); i++) EXPECT_EQ(buf[i], 'Z') << "written past the buffer";
        return buf.data();
    }

    SDL_Surface* screen = nullptr;
    FontInfo font;
};

TEST_F(SFontInput, KeySequencesEditTheLine) {
    struct Case { const char* initial; std::vector<int> keys; const char* result; };
    const Case cases[] = {
        {"", {'a', 'b', kBackspace, 'c', kReturn}, "ac"},
        {"abc", {'d', kBackspace, kBackspace, kReturn}, "ab"},
        {"abc", {kReturn}, "abc"},
        {"", {kBackspace, kBackspace, 'x', kReturn}, "x"},
        {"ok", {kEscape, kTab, kArrow, kQuit, 1, 31, kReturn}, "ok"},
        {"", {'a', kRelease, 'b', kRelease, kReturn}, "ab"},
        {"", {0xe9, 0x263a, 128, 'q', kReturn}, "q"},
        {"", {' ', '~', 127, kReturn}, " ~\x7f"},
        {"", {'a', kReturn, 'b', kReturn}, "a"},
        // Rolled keys: b goes down before a comes up.
        {"", {'a', 'b', kRelease, kRelease, 'c', kRelease, kReturn}, "abc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(type(c.initial, c.keys), c.result) << "initial \"" << c.initial << '"';
        // Empties the queue between rows. The row that types b after its first Return leaves b and
        // Return behind; the next row would then end with "b" instead of "abc".
        SDL_Event rest;
        while (SDL_PollEvent(&rest)) {
        }
    }
}

TEST_F(SFontInput, WidthRuleKeepsTheTextWithinThePixelWidth) {
    // Measured with the font itself, so the cases hold whatever the glyph widths are. The limit is
    // inclusive: at exactly this width the b is kept, one pixel less refuses it.
    const int ab = TextWidth2(&font, "ab");
    struct Case { const char* initial; int width; std::vector<int> keys; const char* result; };
    const Case cases[] = {
        {"", ab, {'a', 'b', 'c', kReturn}, "ab"},
        {"", ab - 1, {'a', 'b', 'b', kReturn}, "a"},
        {"", 0, {'a', 'W', kReturn}, ""},
        {"", -5, {' ', kReturn}, ""},
        // Too wide from the start: nothing can be added; Backspace takes two.
        {"abcd", ab, {'x', kBackspace, kReturn}, "ab"},
        {"abcd", ab, {'x', kReturn}, "abcd"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(type(c.initial, c.keys, c.width), c.result) << c.initial << " width " << c.width;
    }
}

TEST_F(SFontInput, StopsAcceptingCharactersWhenTheBufferIsFull) {
    // The capacity counts the terminator, so 4 bytes hold three characters: d and e are refused,
    // Backspace removes c, and f takes its place.
    EXPECT_EQ(type("", {'a', 'b', 'c', 'd', 'e', kBackspace, 'f', kReturn}, 300, 4), "abf");
    // The initial text already fills the buffer: editing still works.
    EXPECT_EQ(type("abc", {'d', kBackspace, 'e', kReturn}, 300, 2), "abe");
}

TEST_F(SFontInput, ZeroAdvanceBytesStopAtTheDefaultCapacity) {
    // 127 has no glyph in the shipped fonts: it adds no width, only bytes.
    std::vector<char> buf(SFONT_INPUT_CAPACITY + 1, 'Z');
    // Leaves room for two more characters before the terminator, so of the four pushed below two
    // are taken and two refused.
    std::string initial(SFONT_INPUT_CAPACITY - 3, '\x7f');
    strcpy(buf.data(), initial.c_str());
    pushKeys({127, 127, 127, 127, kReturn});
    SFont_InternalInput(screen, &font, 0, 0, 100, buf.data());
    EXPECT_EQ(strlen(buf.data()), static_cast<size_t>(SFONT_INPUT_CAPACITY - 1));
    EXPECT_EQ(buf[SFONT_INPUT_CAPACITY], 'Z');
}

TEST_F(SFontInput, RestoresTheUnicodeTranslationState) {
    for (int before : {0, 1}) {
        SDL_EnableUNICODE(before);
        type("", {'a', kReturn});
        // An argument of -1 only asks for the state. Trying both 0 and 1 catches an input that
        // always leaves the same one behind.
        EXPECT_EQ(SDL_EnableUNICODE(-1), before);
    }
}

TEST_F(SFontInput, ShowsTheTextOnTheSavedBackground) {
    // A patterned screen: the strip must come back as it was, with the text on it.
    for (int y = 0; y < screen->h; y++) {
        // Each row has its own green, 2 * y, at most 238 on 120 rows, so a strip put back at the
        // wrong height shows up.
        SDL_Rect row = {0, static_cast<Sint16>(y), static_cast<Uint16>(screen->w), 1};
        SDL_FillRect(screen, &row, SDL_MapRGB(screen->format, 40, static_cast<Uint8>(2 * y), 90));
    }
    SDL_Surface* expected = SDL_ConvertSurface(screen, screen->format, SDL_SWSURFACE);
    PutString2(expected, &font, 4, 10, "hi");
    // The x is drawn and then deleted, so its pixels must have been replaced by the background
    // before the i is drawn there.
    type("h", {'x', kBackspace, 'i', kReturn});
    const int textEnd = 4 + TextWidth2(&font, "hi");  // the cursor may follow here
    int differing = 0;
    for (int y = 0; y < screen->h; y++) {
        for (int x = 0; x < textEnd; x++) {
            differing += GetPixel(screen, x, y) != GetPixel(expected, x, y);
        }
    }
    EXPECT_EQ(differing, 0);
    SDL_FreeSurface(expected);
}

TEST_F(SFontInput, CursorBlinksAfterTheText) {
    for (const char* initial : {"", "ab"}) {
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 30, 30, 60));
        SDL_Surface* withCursor = SDL_ConvertSurface(screen, screen->format, SDL_SWSURFACE);
        PutString2(withCursor, &font, 4, 10, initial);
        PutString2(withCursor, &font, 4 + TextWidth2(&font, initial), 10, "|");
        // Watch the screen until the cursor shows (with a generous deadline),
        // then end the input.
        std::atomic<bool> seen{false};
        std::thread watcher([&] {
            const size_t bytes = static_cast<size_t>(screen->pitch) * screen->h;
            // 2000 rounds of 5 ms give at least 10 seconds. Return is pushed even if the cursor
            // never showed, so the test then fails instead of hanging.
            for (int i = 0; i < 2000 && !seen; i++) {
                SDL_Delay(5);
                seen = memcmp(screen->pixels, withCursor->pixels, bytes) == 0;
            }
            pushKey(kReturn);
        });
        std::string result = type(initial, {});
        // The watcher reads withCursor and writes seen, so it must have ended before either is
        // used or freed below.
        watcher.join();
        EXPECT_TRUE(seen) << "cursor after \"" << initial << '"';
        EXPECT_EQ(result, initial);
        SDL_FreeSurface(withCursor);
    }
}

TEST_F(SFontInput, ShortFormUsesTheDefaultFont) {
    InternalFont = font;
    char buf[SFONT_INPUT_CAPACITY] = "x";
    pushKeys({'y', kReturn});
    SFont_Input(screen, 0, 0, 300, buf);
    EXPECT_STREQ(buf, "xy");
    pushKeys({'z', kReturn});
    SFont_Input2(screen, &font, 0, 0, 300, buf);
    EXPECT_STREQ(buf, "xyz");
    // The global copy shares the fixture's image surface. Clearing it keeps it from pointing at a
    // surface that TearDown frees.
    memset(&InternalFont, 0, sizeof InternalFont);
}

// A plain TEST, so no fixture starts the video. No Return is queued either: the call has to come
// back by itself.
TEST(SFontInputWithoutVideo, ReturnsAtOnceLeavingTheTextAlone) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 32, 8, 32, 0xff0000, 0xff00, 0xff, 0);
    FontInfo none;
    memset(&none, 0, sizeof none);
    char buf[SFONT_INPUT_CAPACITY] = "abc";
    SFont_InternalInput(s, &none, 0, 0, 100, buf);
    EXPECT_STREQ(buf, "abc");
    SDL_FreeSurface(s);
}

}  // namespace
