// mixS16 against SDL_MixAudio itself (with no device open SDL mixes signed
// 16-bit samples in the machine's order) over many random cases: lengths with
// and without a vector tail and an odd byte, unaligned buffers, every volume,
// and samples biased toward the extremes so that sums clip both ways.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "audio/MixS16.h"

namespace {

std::vector<Uint8> randomSamples(std::mt19937& rng, size_t bytes) {
    std::vector<Uint8> v(bytes);
    std::uniform_int_distribution<int> kind(0, 3), byte(0, 255);
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        int k = kind(rng);
        Sint16 s = k == 0 ? 32767 - byte(rng) : k == 1 ? -32768 + byte(rng)
                 : static_cast<Sint16>(byte(rng) | (byte(rng) << 8));
        v[i] = static_cast<Uint8>(s & 0xff);
        v[i + 1] = static_cast<Uint8>((s >> 8) & 0xff);
    }
    if (bytes % 2) v[bytes - 1] = static_cast<Uint8>(byte(rng));
    return v;
}

TEST(MixS16, EqualsSdlMixAudioOverRandomCases) {
    ASSERT_EQ(0u, SDL_WasInit(SDL_INIT_AUDIO)) << "SDL mixes the open device's format";
    std::mt19937 rng(20261225);
    std::uniform_int_distribution<int> lengths(0, 700), offsets(0, 15), volumes(0, SDL_MIX_MAXVOLUME);
    for (int round = 0; round < 20000; round++) {
        size_t len = static_cast<size_t>(lengths(rng));
        if (round % 7 == 0) len = 2048;
        int dOff = offsets(rng), sOff = offsets(rng);
        int volume = round % 129 == 0 ? SDL_MIX_MAXVOLUME : volumes(rng);
        std::vector<Uint8> src = randomSamples(rng, len + 16);
        std::vector<Uint8> dst = randomSamples(rng, len + 16);
        std::vector<Uint8> expected = dst;
        SDL_MixAudio(expected.data() + dOff, src.data() + sOff, static_cast<Uint32>(len), volume);
        mixS16(dst.data() + dOff, src.data() + sOff, static_cast<Uint32>(len), volume);
        ASSERT_EQ(expected, dst) << "round " << round << ", " << len << " bytes, volume " << volume
                                 << ", offsets " << dOff << "/" << sOff;
    }
}

}  // namespace
