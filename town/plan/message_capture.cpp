#include "message_capture.h"

#include "messages.h"

#include <cstdlib>

MessageCapture::MessageCapture()
    : sink_(open_memstream(&buffer_, &size_))
{
    // Without a memory stream (no memory) the messages are dropped rather
    // than printed, so nothing reaches standard output either way.
    if (!sink_)
        sink_ = std::fopen("/dev/null", "w");
    previous_ = setMessageSink(sink_);
}

MessageCapture::~MessageCapture()
{
    setMessageSink(previous_);
    if (sink_)
        std::fclose(sink_);
    std::free(buffer_);
}

std::vector<std::string> MessageCapture::lines()
{
    std::vector<std::string> result;
    if (!sink_ || std::fflush(sink_) != 0 || buffer_ == nullptr)
        return result;
    const std::string text(buffer_, size_);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        result.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return result;
}
