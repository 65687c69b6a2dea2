// Which first bytes of a file are taken for the start of an MPEG stream: the
// check that keeps SMPEG from scanning files that hold none.
#include <gtest/gtest.h>

#include <vector>

#include "mpeg/MovieFile.h"

namespace {

using Bytes = std::vector<unsigned char>;

// MPEG-1 Layer II, 64 kbit/s, 44100 Hz, no padding: frames of 208 bytes.
const unsigned char kLayer2[4] = {0xff, 0xfd, 0x40, 0xc4};

Bytes zeros(size_t n) { return Bytes(n, 0); }

// Works on its own copy, so calls can be nested to plant several codes. The buffer does not grow:
// at plus the number of bytes must fit, as in with(zeros(8), 5, {0, 0, 1}), which fills the last
// three places.
Bytes with(Bytes b, size_t at, std::initializer_list<unsigned char> bytes) {
    size_t i = at;
    for (unsigned char c : bytes) b[i++] = c;
    return b;
}

Bytes frames(size_t lead, int count, size_t frameLength) {
    // Only the headers are real, the frame bodies are zeros. The 16 spare bytes let the buffer run
    // on past the last frame: two frames of 208 give 432 bytes, with headers at 0 and 208.
    Bytes b = zeros(lead + count * frameLength + 16);
    for (int k = 0; k < count; ++k)
        for (int i = 0; i < 4; ++i) b[lead + k * frameLength + i] = kLayer2[i];
    return b;
}

struct Case {
    const char* what;
    Bytes head;
    long long fileSize;  // -1: the size of head
    bool mpeg;
};

TEST(MovieSniff, TakesStreamStartsAndRefusesEverythingElse) {
    Bytes id3 = frames(10 + 300, 2, 208);
    id3[0] = 'I', id3[1] = 'D', id3[2] = '3';
    // Tag sizes carry seven bits per byte: 300 is 2 * 128 + 44, so the bytes are 2 and 44. The
    // first audio header then sits at 310.
    id3[8] = 300 >> 7, id3[9] = 300 & 0x7f;  // tag of 300 bytes after its 10-byte header
    Bytes oneFrame = frames(0, 1, 208);
    // Cuts off the spare bytes, so the frame ends exactly where the file does and no second header
    // can be asked for.
    oneFrame.resize(208);
    const Case cases[] = {
        {"pack header at the start", with(zeros(64), 0, {0, 0, 1, 0xba}), -1, true},
        {"system header further in", with(zeros(4096), 3000, {0, 0, 1, 0xbb}), -1, true},
        {"sequence header (bare video)", with(zeros(64), 0, {0, 0, 1, 0xb3}), -1, true},
        {"picture start codes only (as in a BMP)", with(with(zeros(256), 10, {0, 0, 1, 0x00}), 90, {0, 0, 1, 0x01}), -1, false},
        {"start code cut at the end", with(zeros(8), 5, {0, 0, 1}), -1, false},
        {"two audio frames from the start", frames(0, 2, 208), -1, true},
        {"audio frames after an ID3v2 tag", id3, -1, true},
        {"one audio frame that is the whole file", oneFrame, 208, true},
        {"one audio frame, then something else", frames(0, 1, 208), 10000, false},
        {"audio frames not at the start", frames(17, 3, 208), -1, false},
        {"JPEG start (FF D8 FF E0)", with(zeros(64), 0, {0xff, 0xd8, 0xff, 0xe0}), -1, false},
        {"audio header with bitrate 15", with(zeros(512), 0, {0xff, 0xfd, 0xf0, 0xc4}), -1, false},
        {"audio header with layer 4", with(zeros(512), 0, {0xff, 0xf9, 0x40, 0xc4}), -1, false},
        {"all 0xFF", Bytes(4096, 0xff), -1, false},
        {"all zeros", zeros(65536), -1, false},
        {"empty", Bytes(), 0, false},
    };
    for (const Case& c : cases) {
        // A size above the head's length stands for a longer file of which only the start was
        // read.
        long long size = c.fileSize < 0 ? static_cast<long long>(c.head.size()) : c.fileSize;
        EXPECT_EQ(c.mpeg, looksLikeMpeg(c.head.data(), c.head.size(), size)) << c.what;
    }
}

}  // namespace
