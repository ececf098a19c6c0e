#pragma once
// Opening one of the viewer's input files: reading it whole as text, or
// with one of the readers, with the fault for a file that cannot be opened.

#include "fault_texts.h"
#include "number_reader.h"
#include "town_fault.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

enum class FileRead {
    notFound,  // reported; the caller keeps what it had
    broken,    // the reader reported what it could not read
    read,
};

// Reads the file at `path` with `reader` (which gets `path` as the name for
// its messages) into `out`; a reader leaves `out` untouched when it fails.
// A file that cannot be opened is reported as `file` under its path.
template <class Record>
FileRead readInputFile(
    const char* path, FaultFile file, bool (*reader)(std::FILE*, const char*, Record&), Record& out)
{
    std::FILE* opened = openInputFile(path);
    if (!opened) {
        writeFaults({TownFault {.file = file, .kind = FaultKind::fileNotFound}}, path);
        return FileRead::notFound;
    }
    const bool read = reader(opened, path, out);
    std::fclose(opened);
    return read ? FileRead::read : FileRead::broken;
}

// The whole text of the file at `path`, read once; none when it cannot be
// opened or read, and then `faults` gets the fault of `file` that says so.
std::optional<std::string> readFileText(
    const std::string& path, FaultFile file, std::vector<TownFault>& faults);
