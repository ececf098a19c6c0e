#pragma once
// An output file that replaces its old copy only once it is completely
// written: the text goes to a temporary file beside it, which is renamed over
// the old one at the end. Until then the old file stays as it was.
//
// A name that is a symbolic link is written through: the link's final target
// is replaced, in its own folder, and the link stays. A file or folder that
// its owner protected against writing is refused as cp refuses it, also when
// the process runs as root (then every write bit being clear counts).

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The file that `name` leads to once every symbolic link is followed; it
// need not exist yet (a dangling link is written through). Nothing when
// the links run in a loop.
std::optional<std::filesystem::path> finalTarget(const std::string& name);

// Both names lead to the same file: the same file on disk when both exist
// (hard links too), else the same path once links (dangling ones too, which
// a write goes through) and dots are resolved.
bool sameFile(const std::string& a, const std::string& b);

class ReplacementFile {
public:
    // `inputs`: files this run reads, which open() refuses to replace (a
    // link could lead the output onto one of them).
    explicit ReplacementFile(std::string name, std::vector<std::string> inputs = {});
    ~ReplacementFile();  // removes the temporary file unless committed
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Each step prints one line naming the file when it fails.
    bool open();
    std::FILE* stream() const { return file_; }
    bool finish();  // flushes and closes the temporary file, checking for errors
    bool commit();  // renames it over the file's name

private:
    bool fail();

    std::string name_;    // as given, for the messages
    std::string target_;  // where the file really goes
    std::vector<std::string> inputs_;
    std::string temporaryName_;
    std::FILE* file_ = nullptr;
    bool committed_ = false;
};
