#pragma once
// Starting the route viewer as a separate, detached process, with results in
// the terms of the calculator's original process start: 32 or more means
// started, smaller values are the failure codes below.

#include <string>
#include <string_view>
#include <vector>

inline constexpr char kViewerProgram[] = "routemap";
inline constexpr char kViewerArgument1[] = "EXECUTING_FROM_SHELL";
inline constexpr char kViewerArgument2[] = "VERDO_VAROV!";

inline constexpr int kLaunchOutOfMemory = 0;
inline constexpr int kLaunchFileNotFound = 2;
inline constexpr int kLaunchPathNotFound = 3;
inline constexpr int kLaunchBadFormat = 11;
inline constexpr int kLaunchOtherFailure = 31;  // shows nothing
inline constexpr int kLaunchStarted = 33;

inline bool LaunchSucceeded(int code)
{
    return code >= 32;
}

// Where a bare program name is looked for: the folder of the calling
// program's own file, then each folder of the search path. Empty and
// relative search-path entries are skipped: they would name the current
// folder, where a planted file must not be started by a bare name.
// Returns the path of the first existing non-folder entry, or "".
std::string FindProgram(
    std::string_view name, std::string_view ownFolder, std::string_view searchPath);

// The folder that holds the running program's file.
std::string OwnProgramFolder();

// The failure code for an errno of a failed start.
int LaunchCodeForErrno(int error);

// Starts `program` with `arguments` (argv[1]...) in the current folder,
// detached: the direct child is reaped at once, the program itself is
// handed to init, so no zombie is left and it outlives the caller.
int StartDetached(const std::string& program, const std::string& argv0,
    const std::vector<std::string>& arguments);

// Looks up "routemap" and starts it with its two fixed words.
int LaunchViewer();

// The message for a failure code, or "" for codes that show nothing.
std::string LaunchFailureMessage(int code);
