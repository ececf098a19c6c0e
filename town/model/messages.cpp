// The message channel: printf-style lines to a sink that tests may swap.

#include "messages.h"

#include <cstdarg>

namespace {
// Standard output is not a constant, so "none" stands for it.
std::FILE* messageSink = nullptr;

std::FILE* currentSink()
{
    return messageSink ? messageSink : stdout;
}
}  // namespace

void writeMessage(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::vfprintf(currentSink(), format, arguments);
    va_end(arguments);
}

void flushMessages()
{
    std::fflush(currentSink());
}

std::FILE* setMessageSink(std::FILE* sink)
{
    std::FILE* previous = messageSink;
    messageSink = sink;
    return previous;
}
