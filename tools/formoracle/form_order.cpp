// Prints the bar order our import and form unrolling play for MusicXML files:
// form_order [--once-after-jump] <file>... writes one line a file: the file, a tab, the played
// written-bar indexes from 0 separated by spaces (or "error" when the form
// cannot be played), a tab and the import's report joined by " / ".
// With --once-after-jump the repeats after a D.S. or D.C. are not taken
// again (as the cadence marking unrolls). The chart's bars are the file's bars when every bar holds a chord, as the
// oracle's files do.
#include "Brevant/input/QRVMusicXmlParser.h"
#include "Brevant/input/QRVTextStaff.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "Brevant/songs/QRVForm.h"
#include "Chordwell/core/ChordwellRegistration.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ChordwellRegistration::registerWithPlatform();
    BrevantRegistration::registerWithPlatform();
    QTextStream out(stdout);
    bool repeatAgainOnSegno = true;
    for (int a = 1; a < argc; ++a) {
        const QString file = QString::fromLocal8Bit(argv[a]);
        if (file == QStringLiteral("--once-after-jump")) {
            repeatAgainOnSegno = false;
            continue;
        }
        QRVMusicXmlParser& parser = QRVMusicXmlParser::shared();
        const auto chart = parser.parse(file);
        QString order;
        if (!chart) {
            order = QStringLiteral("error");
        } else {
            const QRVTextStaff staff(chart->texto, chart->beatsPerMeasure);
            const auto form = staff.buildForm();
            form->resetRepeatState(false);
            form->unroll(repeatAgainOnSegno, 1);
            QStringList bars;
            for (const qint64 bar : form->barIndexArray)
                bars << QString::number(bar);
            order = form->formHasAnError ? QStringLiteral("error") : bars.join(QLatin1Char(' '));
        }
        const QStringList report = chart ? parser.report() : QStringList{parser.failureReason()};
        out << file << '\t' << order << '\t' << report.join(QStringLiteral(" / ")) << '\n';
    }
    return 0;
}
