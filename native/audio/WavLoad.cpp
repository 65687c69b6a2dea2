#include "audio/WavLoad.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>

#include "audio/WavHeader.h"

namespace {

// SDL_BuildAudioCVT keeps at most nine filters in a fixed array and writes
// past it (or loops for ever, for a rate of 0) when a conversion needs more.
// This counts, generously, the filters SDL would chain, so that such formats
// fail with an error instead of corrupting memory.
bool conversionFits(Uint16 srcFormat, int srcChannels, int srcRate,
                    Uint16 dstFormat, int dstChannels, int dstRate) {
    if (srcRate <= 0 || dstRate <= 0 || srcChannels <= 0 || dstChannels <= 0) return false;
    int filters = 0;
    if ((srcFormat & 0x1000) != (dstFormat & 0x1000)) filters++;  // byte order
    if ((srcFormat & 0x8000) != (dstFormat & 0x8000)) filters++;  // sign
    if ((srcFormat & 0xff) != (dstFormat & 0xff)) filters++;      // sample width
    if (srcChannels != dstChannels) {
        long lo = srcChannels < dstChannels ? srcChannels : dstChannels;
        long hi = srcChannels < dstChannels ? dstChannels : srcChannels;
        filters++;
        while (lo * 2 <= hi) {
            lo *= 2;
            filters++;
        }
    }
    if (srcRate / 100 != dstRate / 100) {
        long long lo = srcRate < dstRate ? srcRate : dstRate;
        long long hi = srcRate < dstRate ? dstRate : srcRate;
        while ((lo * 2) / 100 <= hi / 100) {
            lo *= 2;
            filters++;
        }
        if (lo / 100 != hi / 100) filters++;
    }
    return filters <= 9;
}

}  // namespace

WavStage loadWav(const char* path, SDL_AudioSpec* spec, WavData* data, Uint32* length) {
    if (!wavHeaderIsSafe(path)) {
        SDL_SetError("Damaged ADPCM WAV header");  // SDL's decoder would crash on it
        return WavStage::Load;
    }
    Uint8* raw = nullptr;
    *length = 0;
    if (SDL_LoadWAV_RW(SDL_RWFromFile(path, "rb"), 1, spec, &raw, length) == nullptr) return WavStage::Load;
    data->reset(raw);
    return WavStage::Ok;
}

namespace {

// SDL_mixer's own decoders behind Mix_LoadWAV_RW (exported by the library,
// not declared in its header): each reads a whole file into SDL_malloc'ed
// samples in the file's own format, with no conversion yet.
extern "C" {
SDL_AudioSpec* Mix_LoadOGG_RW(SDL_RWops* src, int freesrc, SDL_AudioSpec* spec, Uint8** buf, Uint32* len);
SDL_AudioSpec* Mix_LoadFLAC_RW(SDL_RWops* src, int freesrc, SDL_AudioSpec* spec, Uint8** buf, Uint32* len);
SDL_AudioSpec* Mix_LoadVOC_RW(SDL_RWops* src, int freesrc, SDL_AudioSpec* spec, Uint8** buf, Uint32* len);
SDL_AudioSpec* Mix_LoadAIFF_RW(SDL_RWops* src, int freesrc, SDL_AudioSpec* spec, Uint8** buf, Uint32* len);
}

using Decoder = SDL_AudioSpec* (*)(SDL_RWops*, int, SDL_AudioSpec*, Uint8**, Uint32*);

// The decoder for a file's first bytes, as Mix_LoadWAV_RW chooses it; null
// for a RIFF WAVE file (SDL's own loader) and for what no decoder reads.
WavStage pickDecoder(const char* path, Decoder* decoder) {
    *decoder = nullptr;
    FILE* f = fopen(path, "rb");
    if (f == nullptr) {
        SDL_SetError("Couldn't open %s", path);
        return WavStage::Load;
    }
    unsigned char m[12] = {0};
    size_t n = fread(m, 1, sizeof m, f);
    fclose(f);
    if (n >= 4 && memcmp(m, "OggS", 4) == 0) *decoder = Mix_LoadOGG_RW;
    else if (n >= 4 && memcmp(m, "fLaC", 4) == 0) *decoder = Mix_LoadFLAC_RW;
    else if (n >= 4 && memcmp(m, "Crea", 4) == 0) *decoder = Mix_LoadVOC_RW;
    else if (n >= 12 && memcmp(m, "FORM", 4) == 0 && (memcmp(m + 8, "AIFF", 4) == 0 || memcmp(m + 8, "8SVX", 4) == 0))
        *decoder = Mix_LoadAIFF_RW;
    else if (n >= 4 && memcmp(m, "RIFF", 4) == 0) *decoder = nullptr;
    else {
        SDL_SetError("Unrecognized sound file type (not WAV, OGG, FLAC, VOC or AIFF)");
        return WavStage::Load;
    }
    return WavStage::Ok;
}

}  // namespace

namespace {

SDL_RWops* innerFile(SDL_RWops* rw) { return static_cast<SDL_RWops*>(rw->hidden.unknown.data1); }

int soundFileSeek(SDL_RWops* rw, int offset, int whence) { return SDL_RWseek(innerFile(rw), offset, whence); }

int soundFileRead(SDL_RWops* rw, void* ptr, int size, int maxnum) {
    int n = SDL_RWread(innerFile(rw), ptr, size, maxnum);
    if (size > 0 && maxnum > 0) {
        int got = n < 0 ? 0 : n < maxnum ? n : maxnum;
        if (got < maxnum)
            memset(static_cast<char*>(ptr) + static_cast<size_t>(got) * static_cast<size_t>(size), 0,
                   static_cast<size_t>(maxnum - got) * static_cast<size_t>(size));
    }
    return n;
}

int soundFileWrite(SDL_RWops*, const void*, int, int) {
    SDL_SetError("A sound file is opened for reading only");
    return -1;
}

int soundFileClose(SDL_RWops* rw) {
    int rc = SDL_RWclose(innerFile(rw));
    SDL_FreeRW(rw);
    return rc;
}

}  // namespace

SDL_RWops* openSoundFile(const char* path) {
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (file == nullptr) return nullptr;
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        SDL_RWclose(file);
        return nullptr;
    }
    rw->seek = soundFileSeek;
    rw->read = soundFileRead;
    rw->write = soundFileWrite;
    rw->close = soundFileClose;
    rw->hidden.unknown.data1 = file;
    return rw;
}

WavStage loadConvertedSound(const char* path, const SDL_AudioSpec& target, ConvertedWav* out) {
    Decoder decoder;
    WavStage picked = pickDecoder(path, &decoder);
    if (picked != WavStage::Ok) return picked;
    if (decoder == nullptr) return loadConvertedWav(path, target, out);
    SDL_RWops* rw = openSoundFile(path);
    if (rw == nullptr) return WavStage::Load;
    Uint8* raw = nullptr;
    Uint32 length = 0;
    if (decoder(rw, 1, &out->source, &raw, &length) == nullptr) {
        if (raw != nullptr) SDL_free(raw);
        return WavStage::Load;
    }
    WavData data(raw);
    return convertLoaded(std::move(data), length, target, out);
}

WavStage loadConvertedWav(const char* path, const SDL_AudioSpec& target, ConvertedWav* out) {
    WavData data;
    Uint32 dataLen = 0;
    WavStage loaded = loadWav(path, &out->source, &data, &dataLen);
    if (loaded != WavStage::Ok) return loaded;
    return convertLoaded(std::move(data), dataLen, target, out);
}

WavStage convertLoaded(WavData data, Uint32 dataLen, const SDL_AudioSpec& target, ConvertedWav* out) {
    const SDL_AudioSpec& wav = out->source;
    SDL_AudioCVT& cvt = out->cvt;
    memset(&cvt, 0, sizeof cvt);
    if (!conversionFits(wav.format, wav.channels, wav.freq, target.format, target.channels, target.freq)) {
        SDL_SetError("Unsupported audio conversion from %d Hz, %d channels to %d Hz, %d channels",
                     wav.freq, wav.channels, target.freq, target.channels);
        return WavStage::Build;
    }
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, target.format, target.channels,
                          target.freq) < 0)
        return WavStage::Build;
    // The whole sound is converted in place in one buffer of len * len_mult
    // bytes; refuse sizes that int lengths cannot describe.
    unsigned long long bufLen = static_cast<unsigned long long>(dataLen) *
                                static_cast<unsigned long long>(cvt.len_mult > 0 ? cvt.len_mult : 1);
    if (dataLen > static_cast<Uint32>(INT_MAX) || bufLen > static_cast<unsigned long long>(INT_MAX))
        return WavStage::Memory;
    out->buf.reset(static_cast<Uint8*>(malloc(bufLen > 0 ? bufLen : 1)));
    if (!out->buf) return WavStage::Memory;
    memcpy(out->buf.get(), data.get(), dataLen);
    data.reset();
    cvt.buf = out->buf.get();
    cvt.len = static_cast<int>(dataLen);
    int converted = SDL_ConvertAudio(&cvt);
    cvt.buf = nullptr;
    if (converted != 0) {
        out->buf.reset();
        return WavStage::Convert;
    }
    return WavStage::Ok;
}
