/*
 * Walks a WAV file's chunks up to the first format chunk and checks that its ADPCM block layout
 * adds up. loadWav calls this before SDL opens the file.
 */
#include "audio/WavHeader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint16_t kMsAdpcm = 0x0002;
constexpr uint16_t kImaAdpcm = 0x0011;

uint32_t le32(const unsigned char* p) {
    // The top byte is widened to unsigned first, since 0x80 or more shifted left by 24 does not
    // fit an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

struct File {
    FILE* f;
    ~File() {
        if (f) fclose(f);
    }
};

}  // namespace

bool wavHeaderIsSafe(const char* path) {
    File file{fopen(path, "rb")};
    if (file.f == nullptr) return true;
    unsigned char riff[12];
    if (fread(riff, 1, sizeof riff, file.f) != sizeof riff) return true;
    if (memcmp(riff, "RIFF", 4) != 0 || memcmp(riff + 8, "WAVE", 4) != 0) return true;
    // SDL reads chunks in order until the format chunk.
    for (int chunk = 0; chunk < 1024; chunk++) {
        unsigned char head[8];
        if (fread(head, 1, sizeof head, file.f) != sizeof head) return true;
        uint32_t len = le32(head + 4);
        if (memcmp(head, "fmt ", 4) != 0) {
            // Seeking past the end normally succeeds, so an overlong chunk shows up as a short
            // read of the next head.
            if (fseek(file.f, static_cast<long>(len), SEEK_CUR) != 0) return true;
            continue;
        }
        unsigned char fmt[20] = {0};
        size_t got = fread(fmt, 1, len < sizeof fmt ? len : sizeof fmt, file.f);
        if (got < 16) return true;
        uint16_t encoding = le16(fmt);
        if (encoding != kMsAdpcm && encoding != kImaAdpcm) return true;
        uint32_t channels = le16(fmt + 2);
        uint32_t blockAlign = le16(fmt + 12);
        if (channels == 0 || channels > 2 || blockAlign == 0) return false;
        if (got < 20) return true;  // SDL refuses an ADPCM header without its extension
        uint32_t samplesPerBlock = le16(fmt + 18);
        // A block holds a header per channel and then 4-bit samples.
        uint32_t header = (encoding == kMsAdpcm ? 7 : 4) * channels;
        // Must precede the subtraction, which would wrap around to a huge unsigned value and let
        // any sample count pass.
        if (blockAlign < header) return false;
        // The header itself carries two samples per channel for MS ADPCM and one for IMA. A stereo
        // MS block of 1024 bytes has a 14-byte header, so 1010 * 2 / 2 + 2 = 1012 samples fit.
        uint32_t fit = (blockAlign - header) * 2 / channels + (encoding == kMsAdpcm ? 2 : 1);
        return samplesPerBlock <= fit;
    }
    return true;
}
