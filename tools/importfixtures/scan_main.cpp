// Writes the scanner's test pages into a folder:
//   scan_fixtures_generator <tables folder> <output folder>
// (the tables folder is this one; the charts come from the preloaded book).
// Each page name.png has its chart in name.txt and a scanned copy
// name-scan.jpg.
#include "BookCharts.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "ChartGridRenderer.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "FixtureFiles.h"
#include "GeneratorStart.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QTextStream>

int main(int argc, char** argv)
{
    generator::OwnStorage storage;
    // Set before QGuiApplication is built, so the offscreen platform is used and no display is
    // needed to render.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTextStream err(stderr);
    if (argc != 3) {
        err << "usage: scan_fixtures_generator <tables folder> <output folder>\n";
        return 2;
    }
    ChordwellRegistration::registerWithPlatform();
    BrevantRegistration::registerWithPlatform();
    QLocale::setDefault(QLocale::c());
    // The script pages need this font. If the file yields no families, the run stops before
    // writing anything.
    const int script = QFontDatabase::addApplicationFont(QStringLiteral(BREVANT_SCRIPT_FONT));
    const QStringList scriptFamilies = QFontDatabase::applicationFontFamilies(script);
    if (scriptFamilies.isEmpty()) {
        err << "cannot load the script font " << BREVANT_SCRIPT_FONT << "\n";
        return 1;
    }
    const std::vector<BookChart> charts = BookCharts::load();
    struct Page {
        int song;
        QString family, tag;
        int dpi;
    };
    const QString serif = QStringLiteral("Liberation Serif");
    // Each entry gives a book song index, the font family, the tag in the file name and the
    // resolution. The serif and script pages alternate between 150 and 300 dpi.
    const Page pages[] = {
        {0, serif, "serif", 150},
        {1, serif, "serif", 300},
        {2, scriptFamilies.front(), "script", 150},
        {3, scriptFamilies.front(), "script", 300},
        {5, serif, "serif", 300},
        {8, scriptFamilies.front(), "script", 150},
    };
    QDir out(QString::fromLocal8Bit(argv[2]));
    if (!fixturefiles::makeFolder(out, err))
        return 1;
    for (const Page& page : pages) {
        const auto found = fixturefiles::bookGrid(charts, page.song, err);
        if (!found)
            return 1;
        const ChartGridRenderer::Grid& grid = *found;
        // For example, song 2 in script at 150 dpi becomes "grid-02-script-150".
        const QString name =
            QStringLiteral("grid-%1-%2-%3").arg(page.song, 2, 10, QLatin1Char('0')).arg(page.tag).arg(page.dpi);
        const QImage image = ChartGridRenderer::render(grid, page.family, page.dpi);
        // The degradation seed depends only on song and dpi. For example, song 3 at 300 dpi gives
        // 3 × 31 + 300 = 393.
        const QImage scan = ChartGridRenderer::degrade(image, quint32(page.song * 31 + page.dpi));
        // Three files are written per page: the clean PNG, the degraded copy as JPEG at quality
        // 50, and the chart text. Any failure stops the run.
        if (!image.save(out.filePath(name + ".png"), "PNG") ||
            !scan.save(out.filePath(name + "-scan.jpg"), "JPEG", 50) ||
            !fixturefiles::writeText(out.filePath(name + ".txt"), ChartGridRenderer::chartText(grid))) {
            err << "cannot write " << name << "\n";
            return 1;
        }
    }
    return 0;
}
