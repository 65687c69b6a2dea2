// SDL's error text kept per thread (bridge/ThreadErrors.*): the same text as
// SDL 1.2's own SDL_SetError/SDL_GetError for the same format and arguments
// over many random formats, safe where SDL's own would read or write past its
// buffers, and read back by the thread that set it.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdarg>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bridge/ThreadErrors.h"

namespace {

using threaderrors::kMessageSize;

// SDL's own functions, whatever SDL_SetError names in this program.
struct SdlOwn {
    void (*set)(const char*, ...) = nullptr;
    char* (*get)() = nullptr;
};

SdlOwn sdlOwn() {
    SdlOwn own;
    void* lib = dlopen("libSDL-1.2.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (lib == nullptr) return own;
    own.set = reinterpret_cast<void (*)(const char*, ...)>(dlsym(lib, "SDL_SetError"));
    own.get = reinterpret_cast<char* (*)()>(dlsym(lib, "SDL_GetError"));
    return own;
}

std::string ours(const char* fmt, ...) {
    threaderrors::Record r;
    va_list ap;
    va_start(ap, fmt);
    threaderrors::record(r, fmt, ap);
    va_end(ap);
    char out[kMessageSize];
    threaderrors::format(r, out);
    return out;
}

// True when SDL's 127-byte copy of the format ends inside a conversion, where
// SDL's formatter reads past the end of its copy (its text is then undefined).
bool keptPartEndsInAConversion(const std::string& fmt) {
    std::string kept = fmt.substr(0, threaderrors::kMaxText - 1);
    for (size_t i = 0; i < kept.size(); i++) {
        if (kept[i] != '%') continue;
        size_t j = i + 1;
        while (j < kept.size() && (kept[j] == '.' || (kept[j] >= '0' && kept[j] <= '9'))) j++;
        if (j >= kept.size()) return true;
        i = j;
    }
    return false;
}

enum Kind { kInt, kStr, kDbl, kPtr };

struct Maker {
    std::mt19937 rng;
    explicit Maker(unsigned seed) : rng(seed) {}

    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }

    // A conversion for an argument of the kind, with the widths and
    // precisions SDL's parse skips (digits and dots only).
    std::string conversion(Kind k) {
        static const char* const widths[] = {"", "", "", "3", "12", ".2", "5.1", "0", "08", ".", "2.", "..3"};
        static const char ints[] = "ciduoxX";
        std::string s = std::string("%") + widths[pick(sizeof widths / sizeof *widths)];
        switch (k) {
            case kInt: return s + ints[pick(sizeof ints - 1)];
            case kStr: return s + 's';
            case kDbl: return s + 'f';
            default: return s + 'p';
        }
    }

    // Text between conversions: words, UTF-8, and '%' sequences SDL reads
    // as no argument.
    std::string filler() {
        static const char* const bits[] = {"", "", "Couldn't open ", "x.bmp", ": ", " ", "é", "%%", "%-",
                                           "%l", "% ", "%#", "%5%", "%z", "line ", "and some more words "};
        std::string s;
        for (size_t n = pick(5); n > 0; n--) s += bits[pick(sizeof bits / sizeof *bits)];
        return s;
    }

    std::string format(const std::vector<Kind>& kinds) {
        std::string s = filler();
        for (Kind k : kinds) s += conversion(k) + filler();
        return s;
    }

    std::string text() {
        static const char chars[] = "abcdefghijklmnopqrstuvwxyz ABC/._-%0123456789";
        std::string s;
        for (size_t n = pick(200); n > 0; n--) s += pick(10) == 0 ? "\xc3\xa9" : std::string(1, chars[pick(sizeof chars - 1)]);
        return s;
    }
    int integer() { return pick(4) == 0 ? static_cast<int>(rng()) : static_cast<int>(pick(2000)) - 1000; }
    int character() { return 33 + static_cast<int>(pick(94)); }
    double real() { return std::uniform_real_distribution<double>(-1e6, 1e6)(rng); }
    void* pointer() { return reinterpret_cast<void*>(static_cast<uintptr_t>(rng()) << 4); }
};

template <class... A>
void sameAsSdl(const SdlOwn& sdl, const std::string& fmt, A... args) {
    if (keptPartEndsInAConversion(fmt)) return;
    sdl.set(fmt.c_str(), args...);
    std::string theirs = sdl.get();
    ASSERT_EQ(theirs, ours(fmt.c_str(), args...)) << "format \"" << fmt << "\"";
}

}  // namespace

TEST(ThreadErrors, theTextIsSdlsOwnForRandomFormatsAndArguments) {
    SdlOwn sdl = sdlOwn();
    ASSERT_NE(nullptr, sdl.set);
    ASSERT_NE(nullptr, sdl.get);
    Maker m(20261231);
    for (int round = 0; round < 400; round++) {
        // %c takes an int; the conversion of an int slot is random, so its
        // value stays printable for %c and any int for the others.
        sameAsSdl(sdl, m.format({}));
        sameAsSdl(sdl, m.format({kInt}), m.character());
        sameAsSdl(sdl, m.format({kStr}), m.text().c_str());
        sameAsSdl(sdl, m.format({kDbl}), m.real());
        sameAsSdl(sdl, m.format({kPtr}), m.pointer());
        sameAsSdl(sdl, m.format({kStr, kInt}), m.text().c_str(), m.character());
        sameAsSdl(sdl, m.format({kInt, kStr, kDbl}), m.character(), m.text().c_str(), m.real());
        sameAsSdl(sdl, m.format({kStr, kStr, kInt, kDbl, kStr}), m.text().c_str(), m.text().c_str(),
                  m.character(), m.real(), m.text().c_str());
        if (HasFatalFailure()) return;
    }
    // Whole integers through every integer conversion but %c.
    for (const char* conv : {"%d", "%i", "%u", "%o", "%x", "%X", "%12d", "%08x"}) {
        for (int v : {0, -1, 1, 2147483647, -2147483647 - 1, m.integer(), m.integer()}) {
            sameAsSdl(sdl, std::string("value ") + conv + " end", v);
        }
    }
    sameAsSdl(sdl, "%s", static_cast<const char*>(nullptr));
    sameAsSdl(sdl, std::string(300, 'k') + "%d", 5);  // a format longer than SDL keeps
}

TEST(ThreadErrors, whereSdlWouldReadOrWritePastItsBuffersTheTextStopsOrIsCut) {
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"a format ending in %", ours("100%"), "100"},
        {"a format ending in a width", ours("at 12%3"), "at 12"},
        {"six conversions: SDL keeps five arguments", ours("%d%d%d%d%d%d", 1, 2, 3, 4, 5, 6), "12345"},
        {"a text longer than SDL's buffer", ours("%900d%900d", 1, 2),
         std::string(899, ' ') + "1" + std::string(kMessageSize - 1 - 900, ' ')},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, c.text) << c.name;
}

TEST(ThreadErrors, sdlsOwnFailuresReadBackOnTheThreadThatHadThem) {
    // SDL_Error is SDL's function; it sets its text through whichever
    // SDL_SetError SDL binds to. Each thread reads its own text when the
    // library's functions are SDL's, and at least its own right after
    // setting it when SDL's are used.
    const bool perThread = threaderrors::perThread();
    SDL_Error(SDL_EFREAD);
    ASSERT_STREQ("Error reading from datastream", SDL_GetError());
    std::thread other([] { SDL_Error(SDL_EFWRITE); });
    other.join();
    if (perThread) {
        EXPECT_STREQ("Error reading from datastream", SDL_GetError()) << "another thread's error replaced this one's";
    } else {
        EXPECT_STREQ("Error writing to datastream", SDL_GetError()) << "SDL's one text, shared";
    }
    SDL_ClearError();
    EXPECT_STREQ("", SDL_GetError());
}
