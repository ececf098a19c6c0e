#pragma once
// An output file that replaces its old copy only once it is completely
// written: the text goes to a temporary file beside it, which is renamed over
// the old one at the end. Until then the old file stays as it was.

#include <cstdio>
#include <string>

class ReplacementFile {
public:
    explicit ReplacementFile(std::string name);
    ~ReplacementFile(); // removes the temporary file unless committed
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Each step prints one line naming the file when it fails.
    bool open();
    std::FILE* stream() const { return file_; }
    bool finish(); // flushes and closes the temporary file, checking for errors
    bool commit(); // renames it over the file's name

private:
    bool fail();

    std::string name_;
    std::string temporaryName_;
    std::FILE* file_ = nullptr;
    bool committed_ = false;
};
