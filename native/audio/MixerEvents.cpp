/*
 * Fixed-size queue that carries finish codes from SDL_mixer's callbacks to a later drain. Pushes
 * count only between opened and closed, and both of those discard what is pending. One lock guards
 * all of its state.
 */
#include "audio/MixerEvents.h"

#include <mutex>

#include "bridge/LockRank.h"

namespace {

constexpr int kRoom = 1024;

struct Queue {
    RankedMutex lock{LockRank::kMixerEvents, "mixer events"};
    int ring[kRoom];
    int head = 0;  // oldest
    int count = 0;
    int lost = 0;
    bool open = false;
};

Queue& queue() {
    static Queue* q = new Queue;  // never destroyed: SDL's thread may still finish a channel at exit
    return *q;
}

void push(int code) {
    Queue& q = queue();
    std::lock_guard<RankedMutex> lock(q.lock);
    if (!q.open) return;
    // A full ring drops the new code, keeping older ones in order.
    if (q.count == kRoom) {
        q.lost++;
        return;
    }
    // With head 1000 and count 30, the code lands in slot 1030 % 1024 = 6.
    q.ring[(q.head + q.count) % kRoom] = code;
    q.count++;
}

}  // namespace

void mixerEventsOpened(int) {
    Queue& q = queue();
    std::lock_guard<RankedMutex> lock(q.lock);
    q.head = q.count = q.lost = 0;
    q.open = true;
}

void mixerEventsClosed() {
    Queue& q = queue();
    std::lock_guard<RankedMutex> lock(q.lock);
    q.head = q.count = q.lost = 0;
    q.open = false;
}

void mixerEventChannelFinished(int channel) {
    // Channel -1 would read as kMixerEventMusic.
    if (channel >= 0) push(channel);
}

void mixerEventMusicFinished() { push(kMixerEventMusic); }

int mixerEventsDrain(int* out, int max, int* lost) {
    Queue& q = queue();
    std::lock_guard<RankedMutex> lock(q.lock);
    int n = 0;
    while (n < max && q.count > 0) {
        out[n++] = q.ring[q.head];
        q.head = (q.head + 1) % kRoom;
        q.count--;
    }
    *lost = q.lost;
    q.lost = 0;
    return n;
}
