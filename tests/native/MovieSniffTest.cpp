// Which first bytes of a file are taken for the start of an MPEG stream: the
// check that keeps SMPEG from scanning files that hold none.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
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

namespace {

Bytes fixture(const char* name) {
    std::string path = std::string(ZUVI_SOURCE_DIR) + "/tests/fixtures/mpeg/" + name;
    FILE* f = fopen(path.c_str(), "rb");
    Bytes b;
    if (f == nullptr) return b;
    unsigned char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) b.insert(b.end(), buf, buf + n);
    fclose(f);
    return b;
}

// Every cut of each fixture that still looks like MPEG is refused up to the
// end of the first audio packet (files with sound: SMPEG drops a cut packet)
// or to the byte where the first video packet's header (or a bare stream's
// sequence header) ends, and taken from the next byte on. SMPEG 0.4.5 was seen to hang on cuts of av.mpg
// to 20 to 46 bytes, audio.mpg 20 to 38, video.mpg 20 to 23 and green.m1v 4
// to 12, and to read the uninitialised fields of an audio frame header it
// never found when the file ended inside the first audio packet.
TEST(MpegStartCut, CutsBeforeTheFirstFrameOrPacketStartAreRefused) {
    struct Fixture {
        const char* name;
        size_t lastRefused;  // the cut length where that frame or header ends
    };
    const Fixture fixtures[] = {{"av.mpg", 4095}, {"audio.mpg", 2047}, {"video.mpg", 43}, {"green.m1v", 12}};
    for (const Fixture& f : fixtures) {
        Bytes whole = fixture(f.name);
        ASSERT_GT(whole.size(), f.lastRefused + 200) << f.name;
        EXPECT_EQ(nullptr, mpegStartCut(whole.data(), whole.size(), static_cast<long long>(whole.size())))
            << f.name;
        for (size_t cut = 1; cut <= f.lastRefused + 200; ++cut) {
            if (!looksLikeMpeg(whole.data(), cut, static_cast<long long>(cut))) continue;
            const char* why = mpegStartCut(whole.data(), cut, static_cast<long long>(cut));
            EXPECT_EQ(cut <= f.lastRefused, why != nullptr) << f.name << " cut to " << cut << ": "
                                                            << (why ? why : "taken");
        }
        // Only the first 64 KiB of a longer file are read: the same bytes with
        // more file behind them are fine.
        EXPECT_EQ(nullptr, mpegStartCut(whole.data(), f.lastRefused, 1 << 20)) << f.name;
    }
}

TEST(MpegStartCut, HeadersFollowedByAnythingButAPacketAreRefused) {
    Bytes av = fixture("video.mpg");  // no sound: its system header announces no audio stream
    ASSERT_GT(av.size(), 64u);
    Bytes headers(av.begin(), av.begin() + 27);  // pack and system header
    struct Case {
        const char* what;
        Bytes bytes;
        bool refused;
    };
    auto after = [&](Bytes tail) {
        Bytes b = headers;
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    Bytes junk(1000);
    for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<unsigned char>(i * 7 + 3);
    Bytes padding = {0, 0, 1, 0xbe, 0, 4, 0xff, 0xff, 0xff, 0xff};
    Bytes firstPacket(av.begin() + 27, av.begin() + 60);
    Bytes paddingThenPacket = padding;
    paddingThenPacket.insert(paddingThenPacket.end(), firstPacket.begin(), firstPacket.end());
    Bytes badHeader = firstPacket;
    badHeader[6] = 0x1f;  // neither stuffing, a buffer size, time stamps nor 0x0F
    Bytes mpeg2Pack = {0, 0, 1, 0xba, 0x44, 0, 4, 0, 4, 1, 1, 0x89, 0xc3, 0xf8};
    mpeg2Pack.insert(mpeg2Pack.end(), firstPacket.begin(), firstPacket.end());
    const Case cases[] = {
        {"the headers, then bytes that are no start code", after(junk), true},
        {"the headers, then zeros", after(Bytes(5000, 0)), true},
        {"the headers, then an end code", after({0, 0, 1, 0xb9, 0, 0, 1, 0xba}), true},
        {"the headers, then a sequence header start code", after({0, 0, 1, 0xb3, 1, 2, 3, 4, 5, 6, 7, 8, 9}), true},
        {"the headers, then a packet header SMPEG cannot read", after(badHeader), true},
        {"the headers, then a padding packet and the first packet", after(paddingThenPacket), false},
        {"the headers, then the first packet", after(firstPacket), false},
        {"an MPEG-2 pack header with stuffing, then the first packet", mpeg2Pack, false},
        {"an MPEG-2 pack header cut", Bytes(mpeg2Pack.begin(), mpeg2Pack.begin() + 13), true},
        {"a pack header of no MPEG version", {0, 0, 1, 0xba, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, true},
    };
    for (const Case& c : cases) {
        const char* why = mpegStartCut(c.bytes.data(), c.bytes.size(), static_cast<long long>(c.bytes.size()));
        EXPECT_EQ(c.refused, why != nullptr) << c.what << ": " << (why ? why : "taken");
    }
}

}  // namespace
