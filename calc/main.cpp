#include "app.h"
#include "batch.h"

int main(int argc, char** argv)
{
    // Batch mode must work without a display, so it never touches Qt.
    if (IsBatchInvocation(argc, argv))
        return RunBatch(argc, argv);
    return RunWindows(argc, argv);
}
