#include "app.h"
#include "batch.h"
#include "build_info.h"

int main(int argc, char** argv)
{
    if (IsVersionRequest(argc, argv))
        return PrintVersion("buscalc");
    // Batch mode must work without a display, so it never touches Qt.
    if (IsBatchInvocation(argc, argv))
        return RunBatch(argc, argv);
    return RunWindows(argc, argv);
}
