#pragma once
// Helpers shared by the calculator's tests: names for the rows of
// parameterised tables, reading a file, a scratch folder and running a
// program with its output captured.

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The test name of a table row: its `name` member.
struct RowName {
    template <class Row>
    std::string operator()(const testing::TestParamInfo<Row>& info) const
    {
        return info.param.name;
    }
};

// The whole content of a file, or "" when it cannot be read.
std::string ReadFile(const std::string& path);

// A fresh folder under /tmp, removed with all it holds when the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct ProcessRun {
    int status = -1;  // the exit status; -1 when it did not start or end normally
    std::string out;
    std::string err;
};

// Runs `program` with `args`, no standard input and no display, and waits
// for it to end.
ProcessRun RunProcess(const std::string& program, const std::vector<std::string>& args);
