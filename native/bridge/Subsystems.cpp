/*
 * Keeps two callback lists behind one mutex and runs them in the order they were added, outside
 * the lock.
 */
#include "Subsystems.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {

// Built on first call, so hooks can be added during static initialisation.
std::mutex& hookLock() {
    static std::mutex m;
    return m;
}
std::vector<std::pair<Uint32, QuitHook>>& quitHooks() {
    static std::vector<std::pair<Uint32, QuitHook>> v;
    return v;
}
std::vector<QuitHook>& modeHooks() {
    static std::vector<QuitHook> v;
    return v;
}

}  // namespace

bool addQuitHook(Uint32 flags, QuitHook fn) {
    std::lock_guard<std::mutex> g(hookLock());
    quitHooks().emplace_back(flags, fn);
    return true;
}

void runQuitHooks(Uint32 flags) {
    Uint32 running = SDL_WasInit(flags);
    std::vector<QuitHook> todo;
    {
        std::lock_guard<std::mutex> g(hookLock());
        // One shared bit is enough: an audio-and-video hook runs once when only audio is stopped.
        for (auto& h : quitHooks())
            if (h.first & running) todo.push_back(h.second);
    }
    // The lock is free here, so a hook may add another, which waits for the next run.
    for (QuitHook fn : todo) fn();
}

bool addVideoModeHook(QuitHook fn) {
    std::lock_guard<std::mutex> g(hookLock());
    modeHooks().push_back(fn);
    return true;
}

void runVideoModeHooks() {
    std::vector<QuitHook> todo;
    {
        std::lock_guard<std::mutex> g(hookLock());
        todo = modeHooks();
    }
    for (QuitHook fn : todo) fn();
}
