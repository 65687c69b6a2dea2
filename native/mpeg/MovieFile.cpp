#include "mpeg/MovieFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
