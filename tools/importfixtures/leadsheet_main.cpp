// Writes 100 MusicXML lead sheets of the preloaded book's songs into a folder:
//   leadsheet_xml_generator <tables folder> <output folder>
// Every song in each of the writer's styles, in book order, until there are
// 100; every fourth file is a compressed .mxl.
#include "BookCharts.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "GeneratorStart.h"
#include "LeadSheetWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QSaveFile>
#include <QTextStream>

int main(int argc, char** argv)
{
    generator::OwnStorage storage;
    QCoreApplication application(argc, argv);
    QTextStream err(stderr);
    // A wrong argument count exits with 2. Read failures exit with 1.
    if (argc != 3) {
        err << "usage: leadsheet_xml_generator <tables folder> <output folder>\n";
        return 2;
    }
    ChordwellRegistration::registerWithPlatform();
    BrevantRegistration::registerWithPlatform();
    QLocale::setDefault(QLocale::c());
    const std::vector<BookChart> charts = BookCharts::load();
    if (charts.empty()) {
        err << "the preloaded book could not be read\n";
        return 1;
    }
    QDir out(QString::fromLocal8Bit(argv[2]));
    out.mkpath(QStringLiteral("."));
    const LeadSheetWriter::Style styles[] = {LeadSheetWriter::Style::Plain, LeadSheetWriter::Style::Piano,
                                             LeadSheetWriter::Style::Offsets};
    // Songs cycle in book order, and the style advances after each full pass. With 40 charts,
    // files 0–39 are Plain, 40–79 Piano and 80–99 Offsets.
    for (int i = 0; i < 100; ++i) {
        const size_t song = size_t(i) % charts.size();
        const LeadSheetWriter::Style style = styles[(size_t(i) / charts.size()) % 3];
        // The name has a three-digit zero-padded index, so file 7 starts "007-".
        const QString name = QStringLiteral("%1-%2").arg(i, 3, 10, QLatin1Char('0')).arg(charts[song].id);
        QByteArray bytes = LeadSheetWriter::write(charts[song], style);
        // Piano scores use .xml; the others use .musicxml.
        QString file = name + (style == LeadSheetWriter::Style::Piano ? ".xml" : ".musicxml");
        // Every fourth file (index 3, 7, 11, …) is wrapped as .mxl. The score inside is named
        // name.musicxml.
        if (i % 4 == 3) {
            bytes = LeadSheetWriter::compressed(bytes, name + ".musicxml");
            file = name + ".mxl";
        }
        QSaveFile save(out.filePath(file));
        // An empty archive counts as a failure. QSaveFile only replaces the target on commit, and
        // the first failure ends the run, leaving the files written before it in place.
        if (bytes.isEmpty() || !save.open(QIODevice::WriteOnly) || save.write(bytes) < 0 || !save.commit()) {
            err << "cannot write " << file << "\n";
            return 1;
        }
    }
    return 0;
}
