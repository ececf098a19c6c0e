#pragma once
// The viewer's one channel for the lines it prints: the readers' and the
// export's diagnostics, the drawing's bounding box and the mouse events. They
// go to standard output unless a test points the channel elsewhere.

#include <cstdio>

// Writes one message, printf-style; the format carries its own line feed.
void writeMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Hands what was written to the reader at the other end of a pipe at once.
void flushMessages();

// Points the channel at `sink` (nullptr: standard output again) and returns
// where it pointed before.
std::FILE* setMessageSink(std::FILE* sink);
