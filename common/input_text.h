#pragma once
// The one way either program reads an input file: whole, within a bound the
// caller names, and never waiting. Only a regular file is read; a device, a
// FIFO or a socket is refused without a byte read from it (it is opened
// without waiting for a writer and looked at first), and a file larger
// than the bound is refused without being held.
//
// Nothing here prints: the caller says what a refusal means in its words.

#include <cstdint>
#include <string>

enum class InputFault {
    None,
    CannotOpen,      // Error: what open refused (a missing file: ENOENT)
    Folder,          // the name leads to a folder (Error: EISDIR)
    NotRegularFile,  // a device, a FIFO or a socket
    TooLarge,        // more bytes than the bound
    CannotRead,      // Error: what read refused
};

struct InputText {
    std::string Text;  // the whole file, when read
    InputFault Fault = InputFault::None;
    int Error = 0;  // the system's error of CannotOpen and CannotRead
    bool Ok() const { return Fault == InputFault::None; }
};

// Reads the file at `path` whole when it is a regular file of at most
// `largestBytes` bytes. A file that grows past the bound while it is read
// is refused as TooLarge too.
InputText ReadInputText(const std::string& path, std::int64_t largestBytes);

// Why a file was not read, in English, for a line "cannot read NAME: ...":
// the system's words for CannotOpen, Folder and CannotRead, and "it is not
// a regular file", "it is larger than N bytes".
std::string InputFaultReason(const InputText& input, std::int64_t largestBytes);
