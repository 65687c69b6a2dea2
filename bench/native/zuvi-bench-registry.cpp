// Handle lookup in the registry, timed in a plain loop (no JVM): the cost
// every binding call pays once per handle argument.
//   zuvi-bench-registry --out FILE
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "benchutil.h"
#include "bridge/Registry.h"

namespace {

struct LookupCtx {
    std::vector<int32_t> handles;
    HandleKind kind;
};

// Cycles through the handles so that successive lookups touch different slots.
void runLookup(void *p, long n) {
    auto *c = static_cast<LookupCtx *>(p);
    const size_t count = c->handles.size();
    size_t j = 0;
    for (long i = 0; i < n; i++) {
        void *obj = registryGet(c->handles[j], c->kind);
        BENCH_KEEP(obj);
        if (++j == count) j = 0;
    }
}

// What a native pays now: a lookup that pins the object and the release of
// the pin when the native returns.
void runPinnedLookup(void *p, long n) {
    auto *c = static_cast<LookupCtx *>(p);
    const size_t count = c->handles.size();
    size_t j = 0;
    for (long i = 0; i < n; i++) {
        RegistryEntry e;
        RegistryPin pin;
        bool ok = registryPin(c->handles[j], kindBit(c->kind), &e, &pin);
        BENCH_KEEP(ok);
        if (++j == count) j = 0;
    }
}

// What a program that makes and frees small records pays per pair: a block
// allocated and registered, then retired (freed at once or in a batch).
void runAddRetirePair(void *, long n) {
    for (long i = 0; i < n; i++) {
        void *p = malloc(56);
        int32_t h = registryAdd(KIND_EVENT, p, 56);
        registryRetire(h, KIND_EVENT, &free);
    }
}

}  // namespace

int main(int argc, char **argv) {
    const char *outPath = "-";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (strcmp(argv[i], "--out") == 0) outPath = argv[i + 1];
    }
    FILE *out = bench_open_out(outPath);

    // A registry as a running game has it: a few hundred live objects.
    static char objects[512];
    LookupCtx live{{}, KIND_SURFACE};
    for (int i = 0; i < 512; i++) {
        int32_t h = registryAdd(i % 2 ? KIND_SURFACE : KIND_EVENT, &objects[i]);
        if (i % 2) live.handles.push_back(h);
    }
    bench_report(out, "registry.lookup", bench_measure(runLookup, &live), "ns");
    bench_report(out, "registry.lookup_pinned", bench_measure(runPinnedLookup, &live), "ns");

    // Stale handles: the check that refuses them must be as cheap.
    LookupCtx stale{{}, KIND_SURFACE};
    for (int32_t h : live.handles) {
        if (stale.handles.size() == 64) break;
        registryTake(h, KIND_SURFACE);
        stale.handles.push_back(h);
    }
    bench_report(out, "registry.lookup_stale", bench_measure(runLookup, &stale), "ns");

    // Allocate + free pairs on one thread (the result in ns per pair).
    bench_report(out, "registry.add_retire_pair", bench_measure(runAddRetirePair, nullptr), "ns");

    // The pinned lookup while another thread pins a retired object, which
    // therefore waits (as while a Java thread holds a movie's display lock).
    static char waiting;
    int32_t pendingHandle = registryAdd(KIND_USER_DATA, &waiting);
    std::atomic<int> stage{0};
    std::thread holder([&] {
        RegistryEntry e;
        RegistryPin pin;
        registryPin(pendingHandle, kindBit(KIND_USER_DATA), &e, &pin);
        stage = 1;
        while (stage.load() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (stage.load() < 1) std::this_thread::yield();
    registryRetire(pendingHandle, KIND_USER_DATA, nullptr);
    bench_report(out, "registry.lookup_pinned_while_pending", bench_measure(runPinnedLookup, &live), "ns");
    stage = 2;
    holder.join();
    registrySafePoint(true);
    return 0;
}
