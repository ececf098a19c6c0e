#pragma once
// Opening one of the viewer's input files: reading it whole as text, or
// with one of the readers, with the fault for a file that cannot be read.
// Every input of the town is read here, within its bound (ReadInputText,
// common/input_text.h): a device, a FIFO or a file larger than any town
// is one fault, found at once, and never read.

#include "fault_texts.h"
#include "town_fault.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

enum class FileRead {
    notRead,  // missing or refused, and reported; the caller keeps what it had
    broken,   // the reader reported what it could not read
    read,
};

// The most bytes `file` may hold: largestDrawingBytes or largestRouteFileBytes.
long long largestFileBytes(FaultFile file);

// The whole text of the file at `path`, read once; none when it cannot be
// opened or read or is refused, and then `faults` gets the fault of `file`
// that says so.
std::optional<std::string> readFileText(
    const std::string& path, FaultFile file, std::vector<TownFault>& faults);

// Reads the file at `path` with `reader` (which gets `path` as the name for
// its messages) into `out`; a reader leaves `out` untouched when it fails.
// A file that cannot be read is reported as `file` under its path.
template <class Record>
FileRead readInputFile(
    const char* path, FaultFile file, bool (*reader)(std::FILE*, const char*, Record&), Record& out)
{
    std::vector<TownFault> unread;
    std::optional<std::string> text = readFileText(path, file, unread);
    // The readers read a stream; the text is theirs from memory.
    std::FILE* opened = text ? fmemopen(text->data(), text->size(), "r") : nullptr;
    if (text && !opened)
        unread.push_back({.file = file, .kind = FaultKind::fileCannotBeRead});
    if (!opened) {
        writeFaults(unread, path);
        return FileRead::notRead;
    }
    const bool read = reader(opened, path, out);
    std::fclose(opened);
    return read ? FileRead::read : FileRead::broken;
}
