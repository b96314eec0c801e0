// The printable lead sheet with the printing test songs (tests/fixtures/print)
// and poppler's read-back of printed PDF files, for the printing tests.
#pragma once
#include "Brevant/slashstaff/QRVSlashBarStaff.h"
#include "Brevant/slashstaff/ui/QRVPrintableSlashMultiStaffView.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Platform/graphics/TextLayer.h"

#include "brevant/playback/PlaybackTestSupport.h"
#include "brevant/slashstaff/SlashStaffTestSupport.h"
#include "common/TestBooks.h"
#include "common/TestEnvironment.h"

#include <QTest>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace printtest {

inline const QString sixtyFourBars = QStringLiteral("PrintSixtyFourBars01");
inline const QString pagination = QStringLiteral("PrintPagination0001");
inline const QString noChords = QStringLiteral("PrintNoChords000001");

// One song of the printing test book, read from its song file.
inline std::shared_ptr<QRVProgression> fixtureSong(const QString& id)
{
    const QByteArray text = testenv::songFromBook(QStringLiteral(BREVANT_TEST_FIXTURES "/print/print.xml"), id);
    auto song = std::make_shared<QRVProgression>();
    if (text.isEmpty() || !song->loadFromData(text))
        return nullptr;
    return song;
}

// Runs the event loop until the condition holds or the time runs out.
inline bool pumpUntil(const std::function<bool()>& done, int milliseconds = 10000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10); // sleeps between turns: a spinning wait starves the reading threads
    }
    return true;
}

// The settings of the layout example: title factor 0.1, spacing 0.5, four
// systems a page, a proportion that never limits the height.
inline void useExampleLayout(QRVSlashStaffViewSettigs& sss)
{
    // Systems of one staff (a grand staff's systems are taller).
    sss.isGrand = false;
    sss.titleHeightFactor = 0.1;
    sss.verticalSpacingBetweenStavesFactor = 0.5;
    sss.visibleCount = 4;
    sss.minProportion = 0.1;
}

// What a poppler tool prints, or an empty text when it cannot run.
inline QString poppler(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline bool hasPoppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
        !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
        !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

// A field of pdfinfo's report ("Pages", "Title"...).
inline QString pdfInfo(const QString& path, const QString& field)
{
    const QString report = poppler(QStringLiteral("pdfinfo"), {path});
    for (const QString& line : report.split(QLatin1Char('\n')))
        if (line.startsWith(field + QLatin1Char(':')))
            return line.mid(field.size() + 1).trimmed();
    return {};
}

// The text of one page (counted from 1), in reading order.
inline QString pageText(const QString& path, int page)
{
    return poppler(QStringLiteral("pdftotext"),
                   {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                    QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// Files the tests make go into $BREVANT_ARTIFACTS as the playback tests'
// do.
using playbacktest::keepArtifact;

} // namespace printtest

// A printable sheet (not shown) and the printing test songs.
class PrintableSheetFixture : public SlashStaffFixture {
protected:
    void SetUp() override
    {
        SlashStaffFixture::SetUp();
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
        sheet = std::make_unique<QRVPrintableSlashMultiStaffView>();
        // No lead-sheet screen: the sheet makes its own choices.
        sheet->screenNotes = [] { return std::vector<std::shared_ptr<QRVSlashNotaStaff>>(); };
        sheet->resetLayers();
    }
    void TearDown() override
    {
        sheet.reset();
        QRVProgressions::sharedProgressions().loadedProgression.reset();
        QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(0);
        SlashStaffFixture::TearDown();
    }

    // Builds the sheet from a song and waits until it is ready.
    bool build(const std::shared_ptr<QRVProgression>& song)
    {
        if (!song)
            return false;
        sheet->loadProgression(song);
        return printtest::pumpUntil([this] { return sheet->isReady(); });
    }
    bool buildFixture(const QString& id) { return build(printtest::fixtureSong(id)); }

    std::unique_ptr<QRVPrintableSlashMultiStaffView> sheet;
};
