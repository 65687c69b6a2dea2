// The reason of the calling thread's last failed audio operation. SDL 1.2
// keeps one error text for every thread it did not start (all Java
// threads), so the face reads this per-thread copy instead.
#pragma once

// Sets SDL's error and the calling thread's copy (printf format).
void audioError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Copies SDL's current error text as the calling thread's reason.
void audioErrorFromSdl();

// The calling thread's last reason ("" when none).
const char* audioLastError();
