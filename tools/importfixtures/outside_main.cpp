// Writes lead sheets of the preloaded book as another program engraves them
// (LilyPond), for the scanner's tests:
//   outside_scan_fixtures_generator <tables folder> <output folder> [<lilypond>]
// Each sheet name.ly has its chart in name.txt. Given the path of LilyPond
// (not part of the set-up; run by hand through engrave_outside_scans.sh) it
// also engraves name.png and writes its scanned copy name-scan.jpg, degraded
// as the scan test pages are. Without it only the .ly and .txt files are
// written, which is what the check of the committed files runs.
#include "BookCharts.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "ChartGridRenderer.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "FixtureFiles.h"
#include "GeneratorStart.h"
#include "LeadSheetEngraving.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// LilyPond's PNG of the source at the resolution, on white, or a null image.
QImage engrave(const QString& lilypond, const QString& source, int dpi, QString* error)
{
    QTemporaryDir work;
    const QString ly = work.filePath(QStringLiteral("sheet.ly"));
    if (!work.isValid() || !fixturefiles::writeText(ly, source)) {
        *error = QStringLiteral("cannot write a scratch file");
        return QImage();
    }
    QProcess process;
    process.setWorkingDirectory(work.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(lilypond, {"--png", "-dresolution=" + QString::number(dpi), "-o", "sheet", ly});
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = "LilyPond failed: " + QString::fromLocal8Bit(process.readAll());
        return QImage();
    }
    const QImage png(work.filePath(QStringLiteral("sheet.png")));
    if (png.isNull()) {
        *error = QStringLiteral("LilyPond wrote no single-page PNG");
        return QImage();
    }
    QImage page(png.size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter(&page).drawImage(0, 0, png);
    return page;
}

} // namespace

int main(int argc, char** argv)
{
    generator::OwnStorage storage;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTextStream err(stderr);
    if (argc != 3 && argc != 4) {
        err << "usage: outside_scan_fixtures_generator <tables folder> <output folder> [<lilypond>]\n";
        return 2;
    }
    ChordwellRegistration::registerWithPlatform();
    BrevantRegistration::registerWithPlatform();
    QLocale::setDefault(QLocale::c());
    const QString lilypond = argc == 4 ? QString::fromLocal8Bit(argv[3]) : QString();
    const std::vector<BookChart> charts = BookCharts::load();
    struct Sheet {
        int song;
        int dpi;
    };
    const Sheet sheets[] = {{4, 150}, {6, 300}, {7, 150}, {10, 300}, {12, 150}};
    QDir out(QString::fromLocal8Bit(argv[2]));
    if (!fixturefiles::makeFolder(out, err))
        return 1;
    for (const Sheet& sheet : sheets) {
        const auto found = fixturefiles::bookGrid(charts, sheet.song, err);
        if (!found)
            return 1;
        const ChartGridRenderer::Grid& grid = *found;
        const QString name =
            QStringLiteral("outside-%1-lilypond-%2").arg(sheet.song, 2, 10, QLatin1Char('0')).arg(sheet.dpi);
        QString error;
        const QString source = LeadSheetEngraving::lilypondSource(grid, charts[size_t(sheet.song)].beats, &error);
        if (source.isEmpty()) {
            err << name << ": " << error << "\n";
            return 1;
        }
        if (!fixturefiles::writeText(out.filePath(name + ".ly"), source) ||
            !fixturefiles::writeText(out.filePath(name + ".txt"), ChartGridRenderer::chartText(grid))) {
            err << "cannot write " << name << "\n";
            return 1;
        }
        if (lilypond.isEmpty())
            continue;
        const QImage page = engrave(lilypond, source, sheet.dpi, &error);
        if (page.isNull()) {
            err << name << ": " << error << "\n";
            return 1;
        }
        const QImage scan = ChartGridRenderer::degrade(page, quint32(sheet.song * 31 + sheet.dpi));
        if (!page.save(out.filePath(name + ".png"), "PNG") ||
            !scan.save(out.filePath(name + "-scan.jpg"), "JPEG", 50)) {
            err << "cannot write " << name << "\n";
            return 1;
        }
    }
    return 0;
}
