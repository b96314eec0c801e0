// Writes the statistics of the automatic analysis from the corpus beside this
// program: analysis_generator <tables folder> <output folder>.
#include "AnalysisStatisticsWriter.h"
#include "tools/GeneratorStart.h"

int main(int argc, char** argv)
{
    generator::GeneratorStart start(argc, argv, "analysis_generator");
    if (!start.hasFolders())
        return 2;
    QString error;
    if (!AnalysisStatisticsWriter::writeAll(start.tablesFolder, start.outputFolder, &error)) {
        start.err << error << "\n";
        return 1;
    }
    return 0;
}
