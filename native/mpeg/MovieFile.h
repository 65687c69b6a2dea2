// Opening a movie for SMPEG: the library opens the file once, checks it, and
// hands SMPEG the open stream, so no file name ever reaches SMPEG (which
// passes names to its error formatter as a format) and nothing can change
// between the check and the use.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <string>

struct MovieRefusal {
    std::string trace;   // the text the traced native prints after "Error: "
    std::string reason;  // a sentence for an exception: what is wrong with the file
};

// A stream over the regular file at path, positioned at its start, that holds
// an MPEG system, video or audio stream; SMPEG_delete (or SDL_RWclose) closes
// it. Nullptr with *why filled when the file cannot be opened, is not a
// regular file (a FIFO or a device would block or never end), or has no MPEG
// stream start (SMPEG would scan it for ever on some such files).
SDL_RWops* openMovie(const char* path, MovieRefusal* why);

// True when the first bytes of a file look like the start of an MPEG stream:
// a pack, system or sequence header start code among them, or MPEG audio
// frames from the start (after an ID3v2 tag) with a second frame header where
// the first frame ends.
bool looksLikeMpeg(const unsigned char* head, size_t n, long long fileSize);

// For a file whose start looksLikeMpeg: nullptr when the headers SMPEG reads
// while it opens the stream are all there, else why not. SMPEG waits for ever
// for a packet of a system stream whose headers end before the first audio or
// video packet header does, or whose next bytes are no start code, and for
// the rest of a bare video stream's sequence header; and it reads the frame
// fields of an audio stream it could not parse (uninitialised, a crash). So a
// system stream's pack, system and other headers up to and including the
// first audio or video packet's header must lie whole in the file, one after
// the other, with at least one byte of that packet's data, and the whole
// packets of the first audio stream (SMPEG drops a cut one) must hold its
// first frame when the system header announces audio or an audio packet
// comes; neither the first audio packet nor the first audio or video packet
// may be longer than 8 KB and reach across byte 16384 (the end of SMPEG's
// first read, which then never parses the audio); a bare video stream's first
// sequence header (with its quantiser
// matrices) must be whole with a byte after it; looksLikeMpeg already wants a
// whole first audio frame of a bare audio stream.
// Only head (the first n bytes) is read: a walk that reaches its end inside a
// longer file finds nothing wrong.
const char* mpegStartCut(const unsigned char* head, size_t n, long long fileSize);
