/*
 * Writes small WAV files under /tmp with chosen format fields and checks the answer
 * wavHeaderIsSafe gives for each. One table covers ADPCM headers at and beyond the limits of their
 * block size, plus a PCM header that must pass. A second test covers a missing path, a format
 * chunk without its extension and a file that is no RIFF. Each file is removed once it has been
 * checked.
 */
#include "audio/WavHeader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// WAV fields are little-endian, so the low byte goes first whatever the host's byte order.
void put16(std::vector<unsigned char>& b, unsigned v) {
    b.push_back(v & 0xff);
    b.push_back((v >> 8) & 0xff);
}
// Low half first: 22050 is 0x5622 and becomes 22 56 00 00.
void put32(std::vector<unsigned char>& b, unsigned v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

// A WAV file with one format chunk (preceded by a chunk SDL skips) and a data chunk.
std::string writeWav(unsigned encoding, unsigned channels, unsigned blockAlign, unsigned samplesPerBlock,
                     bool extension = true) {
    std::vector<unsigned char> fmt;
    put16(fmt, encoding);
    put16(fmt, channels);
    put32(fmt, 22050);
    put32(fmt, 11025);
    put16(fmt, blockAlign);
    put16(fmt, 4);
    // With the extension the format chunk is 20 bytes long, without it 16; the chunk length below
    // follows from fmt.size().
    if (extension) {
        put16(fmt, 2);
        put16(fmt, samplesPerBlock);
    }
    std::vector<unsigned char> f = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'L', 'I', 'S', 'T'};
    put32(f, 4);
    f.insert(f.end(), {'I', 'N', 'F', 'O', 'f', 'm', 't', ' '});
    put32(f, static_cast<unsigned>(fmt.size()));
    f.insert(f.end(), fmt.begin(), fmt.end());
    f.insert(f.end(), {'d', 'a', 't', 'a'});
    // This length must agree with the 1024 bytes of filler appended next.
    put32(f, 1024);
    f.resize(f.size() + 1024, 0x11);
    char name[] = "/tmp/zuvi-wavXXXXXX";
    // mkstemp replaces the X's in place, so name has to be a writable array, and it holds the real
    // path afterwards.
    int fd = mkstemp(name);
    FILE* out = fdopen(fd, "wb");
    fwrite(f.data(), 1, f.size(), out);
    fclose(out);
    return name;
}

struct Case {
    const char* what;
    unsigned encoding, channels, blockAlign, samplesPerBlock;
    bool safe;
};

TEST(WavHeader, RefusesOnlyAdpcmHeadersThatSdlCannotDecode) {
    // The accepted sample counts fill their blocks exactly. MS ADPCM has 7 header bytes per
    // channel and 2 samples in them: (512 - 7) * 2 + 2 = 1012, so 1013 is one too many. IMA has 4
    // header bytes and 1 sample: (256 - 4) * 2 + 1 = 505. Ten bytes cannot hold the 14 header
    // bytes of an MS stereo block.
    const Case cases[] = {
        {"MS ADPCM mono as encoders write it", 2, 1, 512, 1012, true},
        {"MS ADPCM stereo as encoders write it", 2, 2, 1024, 1012, true},
        {"IMA ADPCM mono as encoders write it", 0x11, 1, 256, 505, true},
        {"IMA ADPCM stereo as encoders write it", 0x11, 2, 512, 505, true},
        {"fewer samples than a block holds", 2, 1, 512, 100, true},
        {"block size zero", 2, 1, 0, 1012, false},
        {"IMA block size zero", 0x11, 1, 0, 505, false},
        {"no channel", 2, 0, 512, 1012, false},
        {"three channels", 0x11, 3, 512, 505, false},
        {"block smaller than its headers", 2, 2, 10, 2, false},
        {"more samples than a block holds", 2, 1, 512, 1013, false},
        {"PCM is left to SDL", 1, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        std::string path = writeWav(c.encoding, c.channels, c.blockAlign, c.samplesPerBlock);
        EXPECT_EQ(wavHeaderIsSafe(path.c_str()), c.safe) << c.what;
        remove(path.c_str());
    }
}

TEST(WavHeader, LeavesUnreadableAndForeignFilesToSdl) {
    EXPECT_TRUE(wavHeaderIsSafe("/nonexistent/file.wav"));
    std::string path = writeWav(2, 1, 0, 0, false);
    EXPECT_FALSE(wavHeaderIsSafe(path.c_str())) << "a zero block size is refused even without the extension";
    remove(path.c_str());
    char name[] = "/tmp/zuvi-notwavXXXXXX";
    int fd = mkstemp(name);
    FILE* out = fdopen(fd, "wb");
    fputs("RIFX this is no wave", out);
    fclose(out);
    EXPECT_TRUE(wavHeaderIsSafe(name));
    remove(name);
}

}  // namespace
