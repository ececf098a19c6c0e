#pragma once
// Keeps the viewer's messages while it lives instead of printing them, for
// callers that hand them on (the route planner shows them in its window).

#include <cstdio>
#include <string>
#include <vector>

class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();  // the channel points where it pointed before
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    // The lines written so far, without their line feeds.
    std::vector<std::string> lines();

private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* sink_ = nullptr;
    std::FILE* previous_ = nullptr;
};
