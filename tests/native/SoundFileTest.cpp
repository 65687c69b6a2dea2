/*
 * Checks how sound files behave when they end too early. Small files are written to a temporary
 * path, then either read directly through openSoundFile or passed to loadConvertedSound, which
 * must refuse damaged ones with the decoder's own message and leave no buffer behind.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "audio/WavLoad.h"

namespace {

// Returns the path of a new file holding exactly these bytes, zeros included; the caller removes
// it.
std::string writeFile(const std::string& bytes) {
    char name[] = "/tmp/zuvi-soundXXXXXX";
    int fd = mkstemp(name);
    FILE* out = fdopen(fd, "wb");
    fwrite(bytes.data(), 1, bytes.size(), out);
    fclose(out);
    return name;
}

TEST(SoundFile, ShortReadsLeaveZerosAndReturnTheFilesCounts) {
    std::string path = writeFile("ab");
    SDL_RWops* rw = openSoundFile(path.c_str());
    ASSERT_NE(rw, nullptr);
    unsigned char buf[8];
    // The 0xAA filling makes bytes that were zeroed distinguishable from bytes that were never
    // touched.
    memset(buf, 0xAA, sizeof buf);
    EXPECT_EQ(SDL_RWread(rw, buf, 4, 1), 0) << "no whole 4-byte item";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 4), std::string(4, '\0')) << "not the part read";
    EXPECT_EQ(buf[4], 0xAA) << "nothing past what was asked";
    // The failed read used up the two bytes, so the next one has to start from the beginning
    // again.
    EXPECT_EQ(SDL_RWseek(rw, 0, RW_SEEK_SET), 0);
    memset(buf, 0xAA, sizeof buf);
    EXPECT_EQ(SDL_RWread(rw, buf, 1, 4), 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 4), std::string("ab\0\0", 4));
    EXPECT_EQ(SDL_ReadBE32(rw), 0u) << "a number read at the end is 0, not a stale value";
    EXPECT_EQ(SDL_RWwrite(rw, "x", 1, 1), -1);
    EXPECT_EQ(SDL_RWclose(rw), 0);
    remove(path.c_str());

    EXPECT_EQ(openSoundFile("/nonexistent/sound.aiff"), nullptr);
    EXPECT_STREQ(SDL_GetError(), "Couldn't open /nonexistent/sound.aiff");
}

// SDL_mixer's AIFF decoder walked past the end of these for ever where a
// short read left a length other than 0 behind (it did on arm64).
TEST(SoundFile, CutAiffFilesAreRefused) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    // Lengths are given explicitly because the strings contain zero bytes. The second is 18: a
    // 12-byte header, "COMM" and two of the four length bytes.
    const Case cases[] = {
        {"only the header", std::string("FORM\0\0\0\4AIFF", 12), "Bad AIFF (no SSND chunk)"},
        {"a chunk cut in its length", std::string("FORM\0\0\0\x10" "AIFFCOMM\0\0", 18), "Bad AIFF (no SSND chunk)"},
        {"a chunk longer than the file", std::string("FORM\0\0\0\x20" "AIFFJUNK\0\0\0\x40" "abcd", 24),
         "Bad AIFF (no SSND chunk)"},
        {"an 8SVX header only", std::string("FORM\0\0\0\4" "8SVX", 12), "Bad 8SVX (no VHDR chunk)"},
    };
    SDL_AudioSpec target{};
    target.freq = 22050;
    target.format = AUDIO_S16SYS;
    target.channels = 2;
    for (const Case& c : cases) {
        std::string path = writeFile(c.bytes);
        ConvertedWav out;
        // Sets a known message first, so an error left by the previous case cannot pass for this
        // one's.
        SDL_SetError("none");
        EXPECT_EQ(loadConvertedSound(path.c_str(), target, &out), WavStage::Load) << c.what;
        EXPECT_STREQ(SDL_GetError(), c.error) << c.what;
        EXPECT_EQ(out.buf, nullptr) << c.what;
        remove(path.c_str());
    }
}

}  // namespace
