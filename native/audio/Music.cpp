#include "audio/Music.h"

#include <fcntl.h>
#include <smpeg.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

struct Music {
    SMPEG* mpeg;  // owns the file's stream
    int volume;   // the volume last given to SMPEG, 0..100, or -1
};

namespace {

// A file descriptor closed on scope exit unless released.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) close(fd);
    }
    int release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

// True when the bytes begin like an MPEG-1 stream SMPEG can play from the
// start: a program stream's pack header, or an audio frame header (sync,
// a layer, a bitrate and a sampling rate that exist). SMPEG scans anything
// else for ever or crashes on it.
bool looksLikeMpeg(const unsigned char* b, ssize_t n) {
    if (n < 4) return false;
    if (b[0] == 0 && b[1] == 0 && b[2] == 1 && b[3] == 0xBA) return true;
    if (b[0] != 0xFF || (b[1] & 0xE0) != 0xE0) return false;
    int layer = (b[1] >> 1) & 3;
    int bitrate = b[2] >> 4;
    int rate = (b[2] >> 2) & 3;
    return layer != 0 && bitrate != 15 && rate != 3;
}

}  // namespace

Music* musicOpen(const char* path, const SDL_AudioSpec& device, bool loop) {
    if (device.format != AUDIO_S16SYS || (device.channels != 1 && device.channels != 2)) {
        SDL_SetError("Music needs a device of signed 16-bit samples in one or two channels");
        return nullptr;
    }
    Fd fd{open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
    if (fd.fd < 0) {
        SDL_SetError("Couldn't open %s: %s", path, strerror(errno));
        return nullptr;
    }
    struct stat st;
    if (fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        SDL_SetError("%s is not a regular file", path);
        return nullptr;
    }
    unsigned char head[4];
    ssize_t n = pread(fd.fd, head, sizeof head, 0);
    if (!looksLikeMpeg(head, n)) {
        SDL_SetError("%s is not an MPEG-1 audio or program stream", path);
        return nullptr;
    }
    int flags = fcntl(fd.fd, F_GETFL);
    if (flags >= 0) fcntl(fd.fd, F_SETFL, flags & ~O_NONBLOCK);
    // Through a stream SMPEG owns and closes: SMPEG_new_descr leaks about
    // 4.6 KB per player (LeakRun shows it).
    FILE* fp = fdopen(fd.fd, "rb");
    if (fp == nullptr) {
        SDL_SetError("Couldn't read %s: %s", path, strerror(errno));
        return nullptr;
    }
    fd.release();
    SDL_RWops* rw = SDL_RWFromFP(fp, 1);
    if (rw == nullptr) {
        fclose(fp);
        return nullptr;  // SDL's error says why
    }
    SMPEG_Info info;
    memset(&info, 0, sizeof info);
    SMPEG* mpeg = SMPEG_new_rwops(rw, &info, 0);
    if (mpeg == nullptr) {
        SDL_RWclose(rw);
        SDL_SetError("SMPEG could not read %s", path);
        return nullptr;
    }
    const char* err = SMPEG_error(mpeg);
    SDL_AudioSpec wanted;
    memset(&wanted, 0, sizeof wanted);
    if (err != nullptr || !info.has_audio || SMPEG_wantedSpec(mpeg, &wanted) == 0) {
        if (err != nullptr && *err != '\0')
            SDL_SetError("%s: %s", path, err);
        else
            SDL_SetError("%s has no MPEG audio stream", path);
        SMPEG_delete(mpeg);
        return nullptr;
    }
    // SMPEG resamples only by halving; anything else would play at the
    // wrong speed.
    if (wanted.freq != device.freq) {
        SDL_SetError("%s is %d Hz music; the device runs at %d Hz", path, wanted.freq, device.freq);
        SMPEG_delete(mpeg);
        return nullptr;
    }
    auto* m = new (std::nothrow) Music{mpeg, -1};
    if (m == nullptr) {
        SDL_SetError("Out of memory");
        SMPEG_delete(mpeg);
        return nullptr;
    }
    SDL_AudioSpec actual = device;
    SMPEG_enablevideo(mpeg, 0);
    SMPEG_enableaudio(mpeg, 1);
    SMPEG_actualSpec(mpeg, &actual);
    SMPEG_loop(mpeg, loop ? 1 : 0);
    SMPEG_play(mpeg);
    return m;
}

bool musicMix(Music* m, Uint8* stream, int len, int volume) {
    int v = volume * 100 / SDL_MIX_MAXVOLUME;
    if (v != m->volume) {
        SMPEG_setvolume(m->mpeg, v);
        m->volume = v;
    }
    SMPEG_playAudio(m->mpeg, stream, len);
    return SMPEG_status(m->mpeg) == SMPEG_PLAYING;
}

void musicClose(Music* m) {
    if (m == nullptr) return;
    SMPEG_stop(m->mpeg);
    SMPEG_delete(m->mpeg);
    delete m;
}
