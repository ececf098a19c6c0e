#pragma once
// Opening one of the viewer's input files and reading it whole, with the one
// message for a file that cannot be opened.

#include "messages.h"
#include "number_reader.h"

#include <cstdio>

enum class FileRead {
    notFound,  // reported; the caller keeps what it had
    broken,    // the reader reported what it could not read
    read,
};

// Reads the file at `path` with `reader` (which gets `path` as the name for
// its messages) into `out`; a reader leaves `out` untouched when it fails.
template <class Record>
FileRead readInputFile(
    const char* path, bool (*reader)(std::FILE*, const char*, Record&), Record& out)
{
    std::FILE* file = openInputFile(path);
    if (!file) {
        writeMessage("file not found %s\n", path);
        return FileRead::notFound;
    }
    const bool read = reader(file, path, out);
    std::fclose(file);
    return read ? FileRead::read : FileRead::broken;
}
