// Reading an input file whole, within the bound of its kind.

#include "input_file.h"

#include "drawing_layout.h"
#include "input_text.h"
#include "route_table.h"

long long largestFileBytes(FaultFile file)
{
    return file == FaultFile::drawing ? largestDrawingBytes : largestRouteFileBytes;
}

std::optional<std::string> readFileText(
    const std::string& path, FaultFile file, std::vector<TownFault>& faults)
{
    const long long largest = largestFileBytes(file);
    InputText input = ReadInputText(path, largest);
    switch (input.Fault) {
    case InputFault::None:
        return std::move(input.Text);
    // A folder is no drawing or route file: as for a missing one.
    case InputFault::CannotOpen:
    case InputFault::Folder:
        faults.push_back({.file = file, .kind = FaultKind::fileNotFound});
        break;
    case InputFault::NotRegularFile:
        faults.push_back({.file = file, .kind = FaultKind::fileNotRegular});
        break;
    case InputFault::TooLarge:
        faults.push_back(
            {.file = file, .kind = FaultKind::fileTooLarge, .numbers = faultNumbers(largest)});
        break;
    case InputFault::CannotRead:
        faults.push_back({.file = file, .kind = FaultKind::fileCannotBeRead});
        break;
    }
    return std::nullopt;
}
