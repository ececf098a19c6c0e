#include "app.h"
#include "batch.h"
#include "build_info.h"
#include "report_pdf.h"

int main(int argc, char** argv)
{
    if (IsVersionRequest(argc, argv))
        return PrintVersion("buscalc");
    // Batch mode must work without a display, so it only touches Qt to
    // write a report, on the offscreen platform.
    if (IsBatchInvocation(argc, argv))
        return RunBatch(argc, argv, WriteReportPdf);
    return RunWindows(argc, argv);
}
