#include "app.h"
#include "batch.h"
#include "build_info.h"
#include "output_file.h"
#include "report_pdf.h"
#include "standard_output.h"

int main(int argc, char** argv)
{
    SettleStandardDescriptors("buscalc");
    PrepareOutputSignals();
    if (IsVersionRequest(argc, argv))
        return PrintVersion("buscalc");
    // Batch mode must work without a display, so it only touches Qt to
    // write a report, on the offscreen platform.
    if (IsBatchInvocation(argc, argv))
        return RunBatch(argc, argv, RenderReportPdf);
    return RunWindows(argc, argv);
}
