#include "mpeg/MovieFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// How much of a file is looked at for a stream start.
constexpr size_t kSniffBytes = 64 * 1024;

int fdOf(SDL_RWops* rw) { return static_cast<int>(reinterpret_cast<intptr_t>(rw->hidden.unknown.data1)); }

int fdSeek(SDL_RWops* rw, int offset, int whence) {
    off_t at = lseek(fdOf(rw), offset, whence);
    if (at < 0 || at > 0x7fffffff) return -1;
    return static_cast<int>(at);
}

int fdRead(SDL_RWops* rw, void* ptr, int size, int maxnum) {
    if (size <= 0 || maxnum <= 0) return 0;
    size_t want = static_cast<size_t>(size) * static_cast<size_t>(maxnum);
    size_t got = 0;
    char* out = static_cast<char*>(ptr);
    while (got < want) {
        ssize_t n = read(fdOf(rw), out + got, want - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    // Whole objects only, as SDL's own streams count them; a partial object
    // at the end is left in place for the next read to find missing.
    if (got % static_cast<size_t>(size) != 0) lseek(fdOf(rw), -static_cast<off_t>(got % size), SEEK_CUR);
    return static_cast<int>(got / static_cast<size_t>(size));
}

int noWrite(SDL_RWops*, const void*, int, int) { return -1; }

int fdClose(SDL_RWops* rw) {
    close(fdOf(rw));
    SDL_FreeRW(rw);
    return 0;
}

// MPEG audio frame header, as SMPEG accepts one; returns the frame's length in
// bytes, or 0 when the four bytes are no header SMPEG would take.
size_t audioFrameLength(const unsigned char* h) {
    if (h[0] != 0xff || (h[1] & 0xf0) != 0xf0) return 0;
    int layer = 4 - ((h[1] >> 1) & 3);  // 1, 2, 3 (4: reserved)
    int bitrateIndex = h[2] >> 4;
    int rateIndex = (h[2] >> 2) & 3;
    if (layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return 0;
    bool mpeg1 = (h[1] & 0x08) != 0;
    static const int kBitrates[2][3][15] = {
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    };
    static const int kRates[2][3] = {{22050, 24000, 16000}, {44100, 48000, 32000}};
    long bitrate = kBitrates[mpeg1][layer - 1][bitrateIndex] * 1000L;
    long rate = kRates[mpeg1][rateIndex];
    long padding = (h[2] >> 1) & 1;
    if (layer == 1) return static_cast<size_t>((12 * bitrate / rate + padding) * 4);
    if (layer == 3 && !mpeg1) return static_cast<size_t>(72 * bitrate / rate + padding);
    return static_cast<size_t>(144 * bitrate / rate + padding);
}

}  // namespace

bool looksLikeMpeg(const unsigned char* head, size_t n, long long fileSize) {
    for (size_t i = 0; i + 3 < n; ++i) {
        if (head[i] == 0 && head[i + 1] == 0 && head[i + 2] == 1 &&
            (head[i + 3] == 0xba || head[i + 3] == 0xbb || head[i + 3] == 0xb3))
            return true;
    }
    // An audio elementary stream: skip an ID3v2 tag, then two frames in a row
    // (one frame alone only when it is the whole rest of the file).
    size_t at = 0;
    if (n >= 10 && memcmp(head, "ID3", 3) == 0 && ((head[6] | head[7] | head[8] | head[9]) & 0x80) == 0) {
        at = 10 + ((static_cast<size_t>(head[6]) << 21) | (static_cast<size_t>(head[7]) << 14) |
                   (static_cast<size_t>(head[8]) << 7) | head[9]);
    }
    if (at + 4 > n) return false;
    size_t first = audioFrameLength(head + at);
    if (first == 0) return false;
    size_t next = at + first;
    if (static_cast<long long>(next) == fileSize) return true;
    if (next + 4 > n) return false;
    return audioFrameLength(head + next) != 0;
}

namespace {

unsigned be16(const unsigned char* p) { return static_cast<unsigned>(p[0]) << 8 | p[1]; }

// The length of a packet's header (stuffing, buffer size, time stamps) past
// its 6 bytes of start code and length, or 0 when it is not one SMPEG reads.
size_t packetHeaderLength(const unsigned char* h, size_t avail) {
    size_t i = 0;
    while (i < avail && i < 16 && h[i] == 0xff) ++i;
    if (i >= avail) return avail + 1;
    if ((h[i] & 0xc0) == 0x40) i += 2;  // STD buffer size
    if (i >= avail) return avail + 1;
    unsigned char b = h[i];
    if ((b & 0xc0) == 0x80) {  // an MPEG-2 packet header: flags, then its own length
        if (i + 3 > avail) return avail + 1;
        return i + 3 + h[i + 2];
    }
    if ((b & 0xf0) == 0x20) return i + 5;   // presentation time stamp
    if ((b & 0xf0) == 0x30) return i + 10;  // presentation and decoding time stamps
    if (b == 0x0f) return i + 1;
    return 0;
}

// The first audio stream's bytes from the whole packets the walk below
// meets, enough to tell whether its first frame is whole.
struct FirstAudio {
    int id = -1;
    std::vector<unsigned char> bytes;
    bool whole() const {
        for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
            size_t length = audioFrameLength(bytes.data() + i);
            if (length != 0) return i + length <= bytes.size();
        }
        return false;
    }
};

// SMPEG reads a system stream 16 KB at a time. A stream's first audio
// packet, or its first audio or video packet, of more than 8 KB that starts
// inside the first 16 KB and ends past them leaves SMPEG with an audio stream
// whose first frame it never parsed (SIGSEGV in GetAudioInfo, seen with a
// first packet's length raised up to 64 KB, and with its data grown: 8,200
// bytes from offset 8192 crash, 7,176 from 9216 and 8,096 from 12288 play, as
// do 2 KB packets across that point).
constexpr size_t kSmpegFirstRead = 16 * 1024;
bool crossesFirstRead(size_t at, size_t length) {
    return length > kSmpegFirstRead / 2 && at < kSmpegFirstRead && at + length > kSmpegFirstRead;
}

// Walks a system stream from its first pack or system header at `at`. head
// holds the first n bytes of a file of size bytes (n <= size). Up to the
// header of the first audio or video packet every structure must be whole
// and follow the one before; after it the walk goes on through what was read
// to find the first audio frame.
const char* systemStreamCut(const unsigned char* head, size_t n, long long size, size_t at) {
    const size_t end = static_cast<size_t>(size);
    // A structure reaching past what was read: cut when it also reaches past
    // the end of the file, else nothing more can be told.
    auto beyond = [&](size_t reach, const char* cut) -> const char* { return reach > end ? cut : nullptr; };
    bool mediaSeen = false, audioAnnounced = false;
    FirstAudio audio;
    // SMPEG reads the fields of an audio stream's first frame header even when
    // it found none (uninitialised, then used as table indexes): a file that
    // ends before that frame does is refused.
    auto atFileEnd = [&]() -> const char* {
        if ((audioAnnounced || audio.id >= 0) && !audio.whole()) return "ends before its first audio frame does";
        return nullptr;
    };
    // Bytes that are no structure after the first packet: SMPEG does not find
    // the audio a packet length swallowed there (seen: a first video packet's
    // length raised to 32 KB, then SIGSEGV in GetAudioInfo).
    auto damaged = [&]() -> const char* {
        if ((audioAnnounced || audio.id >= 0) && !audio.whole()) return "is damaged before its first audio frame";
        return nullptr;
    };
    for (int structures = 0; structures < 4096; ++structures) {
        if (mediaSeen && audio.whole()) return nullptr;
        if (at + 4 > n) {
            if (!mediaSeen) return beyond(at + 4, "ends before its first audio or video packet");
            return at + 4 > end ? atFileEnd() : nullptr;
        }
        if (head[at] != 0 || head[at + 1] != 0 || head[at + 2] != 1) {
            return mediaSeen ? damaged() : "has no start code where a header ends";
        }
        const unsigned code = head[at + 3];
        size_t length;
        if (code == 0xba) {  // pack header: 12 bytes in MPEG-1, 14 and stuffing in MPEG-2
            if (at + 5 > n) return beyond(at + 5, mediaSeen ? atFileEnd() : "is cut inside a pack header");
            if ((head[at + 4] & 0xf0) == 0x20) {
                length = 12;
            } else if ((head[at + 4] & 0xc0) == 0x40) {
                if (at + 14 > n) return beyond(at + 14, mediaSeen ? atFileEnd() : "is cut inside a pack header");
                length = 14 + (head[at + 13] & 7);
            } else {
                return mediaSeen ? damaged() : "has a pack header of no MPEG version";
            }
        } else if (code == 0xb9) {
            return mediaSeen ? atFileEnd() : "ends before its first audio or video packet";
        } else if (code >= 0xbb) {  // system header or packet: 6 bytes and a length
            if (at + 6 > n) return beyond(at + 6, mediaSeen ? atFileEnd() : "is cut inside a packet header");
            length = 6 + be16(head + at + 4);
            if (code == 0xbb && at + 10 <= n && (head[at + 9] >> 2) > 0) audioAnnounced = true;  // audio bound
            if (code >= 0xc0 && code <= 0xef) {
                size_t readable = std::min(n - (at + 6), length - 6);
                size_t header = packetHeaderLength(head + at + 6, readable);
                if (!mediaSeen) {  // the first audio or video packet: its header must be whole
                    if (header == 0) return "has a packet header SMPEG cannot read";
                    if (header > length - 6) return "has a first packet shorter than its header";
                    // SMPEG also waits for ever when the file ends right after that header.
                    if (at + 6 + header >= end) return "is cut inside its first audio or video packet";
                    if (crossesFirstRead(at, length)) return "has a first audio or video packet SMPEG cannot read whole";
                    mediaSeen = true;
                }
                if (code <= 0xdf && audio.id < 0 && crossesFirstRead(at, length)) {
                    return "has a first audio packet SMPEG cannot read whole";
                }
                // SMPEG drops a packet the file ends inside: only whole ones count.
                if (code <= 0xdf && (audio.id < 0 || audio.id == static_cast<int>(code)) && header != 0 &&
                    header <= length - 6) {
                    audio.id = static_cast<int>(code);
                    if (at + length > end) return atFileEnd();
                    if (at + length > n) return nullptr;
                    audio.bytes.insert(audio.bytes.end(), head + at + 6 + header, head + at + length);
                }
            }
        } else {
            return mediaSeen ? damaged() : "has a start code where a system header or packet belongs";
        }
        if (at + length > end) {
            return mediaSeen ? atFileEnd() : "is cut inside a header before its first audio or video packet";
        }
        at += length;
    }
    return nullptr;
}

}  // namespace

const char* mpegStartCut(const unsigned char* head, size_t n, long long fileSize) {
    if (fileSize < 0) return "has no size";
    n = std::min(n, static_cast<size_t>(fileSize));
    for (size_t i = 0; i + 3 < n; ++i) {
        if (head[i] != 0 || head[i + 1] != 0 || head[i + 2] != 1) continue;
        unsigned code = head[i + 3];
        if (code == 0xba || code == 0xbb) return systemStreamCut(head, n, fileSize, i);
        if (code == 0xb3) {  // sequence header: 12 bytes, then 64 for each quantiser matrix loaded
            size_t end = i + 12;
            if (end <= n && (head[i + 11] & 2)) {
                end += 64;
                if (end <= n && (head[end - 1] & 1)) end += 64;
            } else if (end <= n && (head[i + 11] & 1)) {
                end += 64;
            }
            // SMPEG waits for ever when the file ends inside it or right after it.
            if (end >= static_cast<size_t>(fileSize)) return "is cut inside or right after its sequence header";
            return nullptr;
        }
    }
    return nullptr;  // audio: looksLikeMpeg wants its first frame whole
}

SDL_RWops* openMovie(const char* path, MovieRefusal* why) {
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        int e = errno;
        why->trace = std::string("Couldn't open ") + path;
        why->reason = why->trace + ": " + strerror(e);
        return nullptr;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        why->trace = std::string(path) + " is not a regular file";
        why->reason = why->trace;
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::vector<unsigned char> head(kSniffBytes);
    size_t n = 0;
    while (n < head.size()) {
        ssize_t got = pread(fd, head.data() + n, head.size() - n, static_cast<off_t>(n));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        n += static_cast<size_t>(got);
    }
    if (!looksLikeMpeg(head.data(), n, static_cast<long long>(st.st_size))) {
        close(fd);
        // The text SMPEG itself gives for such a file.
        why->trace = "Could not find the beginning of MPEG data\n";
        why->reason = std::string(path) +
                      " holds no MPEG stream (no pack, system or sequence header, no MPEG audio frames)";
        return nullptr;
    }
    if (const char* cut = mpegStartCut(head.data(), n, static_cast<long long>(st.st_size))) {
        close(fd);
        why->trace = "Could not find the beginning of MPEG data\n";
        why->reason = std::string(path) + " is cut or damaged: its MPEG stream " + cut;
        return nullptr;
    }
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        close(fd);
        why->trace = std::string("Couldn't open ") + path;
        why->reason = why->trace + ": out of memory";
        return nullptr;
    }
    rw->seek = fdSeek;
    rw->read = fdRead;
    rw->write = noWrite;
    rw->close = fdClose;
    rw->hidden.unknown.data1 = reinterpret_cast<void*>(static_cast<intptr_t>(fd));
    return rw;
}
