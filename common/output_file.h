#pragma once
// The one way either program writes a file. Every output of a run is
// declared with the run's inputs before anything is written; then each is
// written beside its target and all are committed together at the end.
//
// - An output that leads to an input or to another output of the run is
//   refused before any file is touched: the same file (device and inode)
//   when it exists, else the same absolute path once every link, dangling
//   ones too, and every "." and ".." is resolved.
// - Only regular files are replaced. A device or a FIFO is written into
//   directly, as cp does; a folder is refused.
// - A file or folder whose permission bits forbid writing to the process is
//   refused. Root may write anything, so for root the bits are read as for
//   the owner: the owner's wish, as cp honours it for an ordinary user.
// - In a sticky folder anyone may write (/tmp), the kernel's link and file
//   protections are kept, root included, as the links here are followed by
//   hand and the text renamed into place: a link is followed only when it
//   belongs to the folder's owner or to the process's user, and a file or
//   FIFO of another user (not the folder's owner) is refused, since the
//   text would be handed to that user.
// - A replaced file keeps its mode, access list and extended attributes (as
//   cp -p keeps them), its owner and group where the process may set them
//   (a member of the file's group may keep the group alone), and the link
//   that led to it.
// - In a sticky folder, a file the process may write but not rename over
//   (neither it nor the folder is the process's user's) is written in place
//   at the commit, as cp writes it: it stays the same file with all it
//   carries, but a crash during that copy may leave it cut short.
// - The text goes to an unnamed file beside the target (O_TMPFILE), which is
//   flushed, checked, synced and only then linked in place of the target, so
//   a failed, interrupted or crashed run leaves nothing behind. Where the
//   file system has no unnamed files (or no /proc links them), a named one
//   is removed on failure and on the usual signals, and by the next run
//   that finds it. Its name is never longer than the target's, and every
//   step names it in the folder opened once: any name and path the file
//   system takes can be written.
// - Whether every rename of a run can succeed is found before the first
//   (RenameHindrance), so that a run's files are written together or not
//   at all.
// - A name beginning with '-' is an option word, never a file name.
//
// Nothing here prints: every failure is an OutputError for the caller's one
// line.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

enum class OutputFault {
    OptionWord,       // the name begins with '-'
    LeadsToInput,     // Other: the input it leads to
    LeadsToOutput,    // Other: the run's other output it leads to
    Folder,           // the name leads to a folder
    ProtectedFile,    // its permission bits forbid writing it
    ProtectedFolder,  // the folder that would hold it forbids writing
    System,           // SystemError: what the system refused
    Content,          // Other: why the text could not be made
    HeldBack,         // complete, but another output of the run failed
    ForeignLink,      // Other: the link of another user met on the way, or ""
                      // when the name itself is that link
    ForeignFile,      // a file or FIFO of another user in a sticky folder anyone may write
};

struct OutputError {
    OutputFault Fault = OutputFault::System;
    std::string Name;  // as given
    std::string Other;
    int SystemError = 0;
};

// Why, in the words both programs print after "cannot write NAME: ".
std::string OutputReason(const OutputError& error);
// "cannot write NAME: REASON".
std::string OutputErrorLine(const OutputError& error);

// The file that `name` leads to once every symbolic link is followed, each
// relative link read against its own folder; it need not exist. Nothing
// when the links run in a loop.
std::optional<std::string> FinalTarget(const std::string& name);

// Whether two names lead to the same file, by the rule above.
bool LeadsToSameFile(const std::string& a, const std::string& b);

// Why a file renamed onto `base` in the folder open as `folder` (O_PATH
// will do) would be refused, found before anything is renamed; `name` is
// the output's name as given, for the error. The name too long for the
// folder's file system (System, ENAMETOOLONG); the folder immutable or
// append-only (ProtectedFolder); the file there immutable or append-only
// (ProtectedFile); the sticky folder's rule, a file there of another owner
// in a folder of another owner (System, EPERM). Nothing when the rename can
// succeed as far as can be told.
std::optional<OutputError> RenameHindrance(
    int folder, const std::string& base, const std::string& name);

// Makes a size limit a write error (EFBIG) instead of a signal that ends
// the process without a word. Both programs call it first thing; opening an
// output calls it too.
void PrepareOutputSignals();

// What an output does to a file already at its name.
enum class WhenPresent {
    Replace,
    Keep,  // the file (or link) there stays; the output is written only when none is
};

class OutputFile {
public:
    explicit OutputFile(std::string name, WhenPresent present = WhenPresent::Replace);
    ~OutputFile();  // an output never committed leaves nothing behind
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::string& Name() const { return name_; }

    // Checks the target and opens the file the text goes to.
    bool Open();
    // Buffered; false once anything failed (the failure sticks).
    bool Write(std::string_view bytes);
    // A stdio stream onto Write, for writers that print; closed by Finish.
    std::FILE* Stream();
    // A path that opens the same file again, for a library that writes only
    // to a file it names itself (a seekable spool for a device or FIFO).
    std::string ReopenPath();
    // Where a library's scratch files go: beside the target, on its file
    // system; the temporary folder for a device or FIFO.
    std::string ScratchFolder() const;
    // Flushes, checks and syncs; the file is then ready to be committed.
    bool Finish();
    // Replaces the target; see OutputRun::Commit for several files.
    bool Commit();
    // The text is not wanted after all: no error, nothing is written.
    void Abandon();
    // A failure found outside (a library's own): the file is not committed.
    void Fail(int systemError);
    // The text could not be made, for `reason`.
    void FailWith(std::string reason);

    bool Failed() const { return error_.has_value(); }
    bool Finished() const { return state_ == State::Finished; }
    bool Committed() const { return state_ == State::Committed; }
    bool Abandoned() const { return state_ == State::Abandoned; }
    const std::optional<OutputError>& Error() const { return error_; }

private:
    enum class State { Declared, Open, Finished, Committed, Abandoned };
    friend class OutputRun;

    bool Refuse(OutputFault fault, int systemError = 0, std::string other = {});
    bool KeepLooks();
    bool CommitInPlace();
    bool OpenDirect(const std::string& path, const struct stat& status);
    void OpenNamedSpool();
    void RemoveSpoolName();
    void CloseFolder();
    // RenameHindrance for this file; false (and failed) when one is found.
    bool Renamable();
    bool FlushBuffer();
    bool CopySpool();
    void CloseStream();
    void Discard();

    std::string name_;
    WhenPresent present_;
    std::string target_;
    std::string folder_;
    std::string base_;   // the target's name in its folder
    int folderFd_ = -1;  // the folder, open while the file is written
    State state_ = State::Declared;
    std::optional<OutputError> error_;
    int fd_ = -1;
    bool direct_ = false;        // a device or FIFO, written into
    int spool_ = -1;             // what a library wrote for a direct target
    std::string spoolName_;      // its name, where /proc cannot name it
    bool unnamed_ = false;       // O_TMPFILE: no name until committed
    std::string temporaryName_;  // the named file beside the target, if any
    bool replaces_ = false;      // a regular file is there: keep its mode
    mode_t mode_ = 0;
    uid_t owner_ = 0;
    gid_t group_ = 0;
    int replaced_ = -1;     // the file replaced, read for its access list and attributes
    bool inPlace_ = false;  // written into the file at commit, not renamed over it
    dev_t replacedDevice_ = 0;
    ino_t replacedInode_ = 0;
    std::string buffer_;
    std::FILE* stream_ = nullptr;
};

// The outputs of one run, checked against its inputs and each other before
// anything is written, and committed together.
class OutputRun {
public:
    explicit OutputRun(std::vector<std::string> inputs = {});

    // Declares an output; the reference lives as long as the run.
    OutputFile& Add(std::string name, WhenPresent present = WhenPresent::Replace);
    // The first output that is an option word, or leads to an input or to
    // another output; no file is touched.
    std::optional<OutputError> Check() const;
    // Check, then open every output; on the first failure the ones opened
    // are discarded and its error is returned.
    std::optional<OutputError> Open();

    // Which outputs were committed and which were not (failed, held back or
    // abandoned), in declared order.
    struct Outcome {
        std::vector<const OutputFile*> Written;
        std::vector<const OutputFile*> NotWritten;
        bool AllWritten() const { return NotWritten.empty(); }
    };
    // Finishes every open output, then commits them all only when none
    // failed; an abandoned output is neither.
    Outcome Commit();

private:
    std::vector<std::string> inputs_;
    std::vector<std::unique_ptr<OutputFile>> files_;
};

// The error of the first output that failed on its own (not one held back
// for another's failure), or nullptr: a run's failure is told in one line.
const OutputError* FirstFailure(const OutputRun::Outcome& outcome);

// "a is written; b and c are not", or "" when all or none were written.
std::string WrittenLine(const OutputRun::Outcome& outcome);

// An unnamed file for scratch data in `folder`, read and written; -1 with
// errno set when none can be made.
int OpenScratch(const std::string& folder);

// One file of a run of its own, as a whole.
std::optional<OutputError> SaveFile(const std::string& name, std::string_view bytes,
    std::vector<std::string> inputs = {}, WhenPresent present = WhenPresent::Replace);
