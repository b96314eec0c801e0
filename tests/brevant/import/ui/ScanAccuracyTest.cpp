// How well the scanner reads printed chord charts: the committed pages
// (chord grids in a serif and a handwritten font at 150 and 300 dpi, and
// their scanned copies), each read through the scanner screen and compared
// with its chart chord by chord: root, type, bass, bar and beat. Besides our
// own grids, lead sheets engraved by LilyPond (chord names with raised
// extensions and music-font accidentals over a slash staff) and their
// scanned copies.
#include "Brevant/input/ui/QRVScannerViewController.h"
#include "Brevant/input/QRVTextNote.h"

#include <QTest>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>

#include <algorithm>
#include <iostream>

#include <gtest/gtest.h>

namespace {

using Chart = std::vector<std::vector<QStringList>>; // lines, bars, beats

Chart parse(const QString& text)
{
    Chart chart;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        std::vector<QStringList> bars;
        for (const QString& bar : line.split('|', Qt::SkipEmptyParts))
            if (!bar.trimmed().isEmpty())
                bars.push_back(bar.split(' ', Qt::SkipEmptyParts));
        if (!bars.empty())
            chart.push_back(bars);
    }
    return chart;
}

// A chord as the dictionary spells it, so that another printed spelling of
// the same chord ("Dm7" for "D-7") counts as read.
QString spelled(const QString& chord)
{
    QRVTextNote note(chord);
    if (!note.isChordToken())
        return chord;
    return note.rootString() + note.chordTypeWithTensions() +
        (note.bassString.isEmpty() ? QString() : "/" + note.bassString);
}

struct Score {
    int chords = 0, exact = 0;
    int silent = 0; // printed systems neither read nor named
};

// The chords of the expected bars read exactly in their bar and beat, the
// bars of the two charts set side by side in order (a bar may be missing
// or extra on either side; where a page breaks its lines does not count).
// The best such pairing, found by dynamic programming.
Score compareBars(const Chart& expected, const Chart& read)
{
    std::vector<QStringList> want, got;
    for (const auto& line : expected)
        want.insert(want.end(), line.begin(), line.end());
    for (const auto& line : read)
        got.insert(got.end(), line.begin(), line.end());
    auto exactIn = [](const QStringList& a, const QStringList& b) {
        int n = 0;
        for (qsizetype s = 0; s < a.size(); ++s)
            n += a[s] != QLatin1String("-") && s < b.size() && spelled(b[s]) == spelled(a[s]) ? 1 : 0;
        return n;
    };
    std::vector<std::vector<int>> best(want.size() + 1, std::vector<int>(got.size() + 1, 0));
    for (size_t i = 1; i <= want.size(); ++i)
        for (size_t j = 1; j <= got.size(); ++j)
            best[i][j] = std::max({best[i - 1][j], best[i][j - 1], best[i - 1][j - 1] + exactIn(want[i - 1], got[j - 1])});
    Score score;
    for (const auto& bar : want)
        for (const QString& slot : bar)
            score.chords += slot != QLatin1String("-") ? 1 : 0;
    score.exact = best[want.size()][got.size()];
    return score;
}

Score compare(const Chart& expected, const Chart& read)
{
    Score score;
    for (size_t l = 0; l < expected.size(); ++l)
        for (size_t b = 0; b < expected[l].size(); ++b)
            for (qsizetype s = 0; s < expected[l][b].size(); ++s) {
                const QString& chord = expected[l][b][s];
                if (chord == QLatin1String("-"))
                    continue;
                ++score.chords;
                if (l < read.size() && b < read[l].size() && s < read[l][b].size() &&
                    spelled(read[l][b][s]) == spelled(chord))
                    ++score.exact;
            }
    return score;
}

QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Reads every page of the set (pages named like the pattern, ending in
// suffix) through the scanner; the share of chords read exactly, printed
// with each page's figures. Bars are compared line by line, or, with
// byBars, through the whole chart in order.
double readPages(const QString& pattern, const QString& suffix, const QString& label, int atLeast = 3,
                 const QString& where = QStringLiteral(BREVANT_TEST_FIXTURES "/scans"), bool byBars = false)
{
    const QDir folder(where);
    const QStringList pages = folder.entryList({pattern + suffix}, QDir::Files, QDir::Name);
    EXPECT_GE(pages.size(), atLeast);
    Score total;
    for (const QString& page : pages) {
        const QString base = page.left(page.size() - suffix.size());
        const Chart expected = parse(readFile(folder.filePath(base + ".txt")));
        EXPECT_FALSE(expected.empty()) << base.toStdString();
        if (expected.empty())
            continue;
        QRVScannerViewController scanner;
        scanner.beatsPerBar = int(expected.front().front().size());
        // Pages from files only: the camera's media system stays unloaded.
        scanner.camera.reset();
        scanner.loadViewIfNeeded();
        EXPECT_TRUE(scanner.openImageFile(folder.filePath(page))) << page.toStdString();
        QElapsedTimer clock;
        clock.start();
        QCoreApplication::processEvents();
        while (scanner.isRecognizing() && clock.elapsed() < 110000)
            QTest::qWait(10); // sleeps between turns: a spinning wait starves the reading threads
        QCoreApplication::processEvents();
        const Chart read = parse(scanner.textoLabel->toPlainText());
        const Score score = byBars ? compareBars(expected, read) : compare(expected, read);
        std::cout << label.toStdString() << " " << page.toStdString() << ": " << score.exact << " of " << score.chords
                  << " chords exact, read in " << clock.elapsed() << " ms\n";
        // A printed system neither read as a staff nor named as one not read
        // is lost without a word (song-book pages are printed on staves, one
        // system a line of the chart; the typed charts have none).
        if (page.startsWith(QLatin1String("song-"))) {
            const size_t told = scanner.staves.size() + scanner.missedStaves.size();
            EXPECT_GE(told, expected.size()) << page.toStdString() << ": systems lost without a word";
            if (told < expected.size()) {
                std::cout << label.toStdString() << " " << page.toStdString() << ": "
                          << expected.size() - told << " systems lost without a word\n";
                total.silent += int(expected.size() - told);
            }
        }
        if (score.exact < score.chords) {
            // What the page reader found: each staff's top line and its bar
            // lines, for telling lost systems from misread names.
            std::cout << scanner.textoLabel->toPlainText().toStdString() << "\n"
                      << scanner.messageLabel->text().toStdString() << "\nstaves:";
            for (const auto& staff : scanner.staves) {
                std::cout << " [y " << staff.top() << ", space " << staff.spacing << ", x " << staff.left << "-"
                          << staff.right << ", bars at";
                for (int x : staff.barLines)
                    std::cout << " " << x;
                std::cout << "]";
            }
            std::cout << "\n";
        }
        total.chords += score.chords;
        total.exact += score.exact;
    }
    const double share = total.chords ? 100.0 * total.exact / total.chords : 0;
    std::cout << label.toStdString() << ": " << total.exact << " of " << total.chords << " chords exact (" << share
              << "%), " << total.silent << " systems lost without a word\n";
    return share;
}

// Each set in two halves by resolution (fonts mixed in each), so that a
// half is read within a test's time on a busy machine.
TEST(ScanAccuracy, ChordGridsAt150DpiAreReadAtLeast95PercentExactly)
{
    EXPECT_GE(readPages("grid-*-150", ".png", "chord grids at 150 dpi"), 95.0);
}

TEST(ScanAccuracy, ChordGridsAt300DpiAreReadAtLeast95PercentExactly)
{
    EXPECT_GE(readPages("grid-*-300", ".png", "chord grids at 300 dpi"), 95.0);
}

TEST(ScanAccuracy, ScannedCopiesAt150DpiAreReadAtLeast85PercentExactly)
{
    EXPECT_GE(readPages("grid-*-150", "-scan.jpg", "scanned copies at 150 dpi"), 85.0);
}

TEST(ScanAccuracy, ScannedCopiesAt300DpiAreReadAtLeast93PercentExactly)
{
    EXPECT_GE(readPages("grid-*-300", "-scan.jpg", "scanned copies at 300 dpi"), 93.0);
}

// Lead sheets engraved by LilyPond: the chord names over the staves, bars
// from the staves' bar lines.
TEST(ScanAccuracy, LilyPondLeadSheetsAreReadAtLeast98PercentExactly)
{
    EXPECT_GE(readPages("outside-*", ".png", "LilyPond lead sheets"), 98.0);
}

TEST(ScanAccuracy, ScannedLilyPondLeadSheetsAreReadAtLeast87PercentExactly)
{
    EXPECT_GE(readPages("outside-*", "-scan.jpg", "scanned LilyPond lead sheets"), 87.0);
}

// Lead sheets of our own charts (chord names over a melody, some with
// repeats, in several keys and in 3/4 and 4/4), engraved by LilyPond and by
// MuseScore 3: the melody's stems and beams are no bar lines, every system
// is read, and the names keep their raised figures and accidentals.
TEST(ScanAccuracy, LilyPondLeadSheetsWithAMelodyAreReadAtLeast99PercentExactly)
{
    EXPECT_GE(readPages("sheet-*-lilypond", ".png", "LilyPond lead sheets with a melody"), 99.0);
}

TEST(ScanAccuracy, MuseScoreLeadSheetsWithAMelodyAreReadAtLeast94PercentExactly)
{
    EXPECT_GE(readPages("sheet-*-musescore", ".png", "MuseScore lead sheets with a melody"), 94.0);
}

// Their worn copies: turned 1.5 degrees, blurred, with noise, JPEG at 50.
TEST(ScanAccuracy, WornLilyPondLeadSheetsWithAMelodyAreReadAtLeast83PercentExactly)
{
    EXPECT_GE(readPages("sheet-*-lilypond", "-worn.jpg", "worn LilyPond lead sheets with a melody"), 83.0);
}

TEST(ScanAccuracy, WornMuseScoreLeadSheetsWithAMelodyAreReadAtLeast86PercentExactly)
{
    EXPECT_GE(readPages("sheet-*-musescore", "-worn.jpg", "worn MuseScore lead sheets with a melody"), 86.0);
}

// A chart typed in a sans-serif font with "|" bar lines, two chords in some
// bars: the "|" are bar lines (not "1"), and the bars keep their chords.
TEST(ScanAccuracy, TypedSansSerifChartIsReadAtLeast95PercentExactly)
{
    EXPECT_GE(readPages("typed-*", ".png", "typed sans-serif chart", 1), 95.0);
}

// Lead sheets laid out like the pages of song books (title, composer,
// lyrics under the staff, triplet brackets, ties, pickup bars, up to four
// chords a bar, long and slash names, three to six systems), engraved by
// LilyPond and by MuseScore 3, their worn copies and copies like a phone
// photo (a slight perspective, light falling off across the page), and
// charts typed in sans-serif and serif fonts. A few songs of the set are
// held here; tools/scanpages/measure_songs.sh reads the whole set. The
// floors guard what the scanner reads today on these pages; it is still far
// from reading song-book pages well (see the README).
const QString songs = QStringLiteral(BREVANT_TEST_FIXTURES "/scans/songs");

TEST(ScanAccuracy, SongBookLeadSheetsEngravedByLilyPondAreReadAtLeast88PercentExactly)
{
    EXPECT_GE(readPages("song-*-lilypond", ".png", "song-book pages, LilyPond", 3, songs, true), 88.0);
}

TEST(ScanAccuracy, SongBookLeadSheetsEngravedByMuseScoreAreReadAtLeast88PercentExactly)
{
    EXPECT_GE(readPages("song-*-musescore", ".png", "song-book pages, MuseScore 3", 3, songs, true), 88.0);
}

TEST(ScanAccuracy, WornSongBookLeadSheetsAreReadAtLeast46PercentExactly)
{
    EXPECT_GE(readPages("song-*", "-worn.jpg", "worn song-book pages", 3, songs, true), 46.0);
}

TEST(ScanAccuracy, SongBookLeadSheetsPhotographedAreReadAtLeast46PercentExactly)
{
    EXPECT_GE(readPages("song-*", "-photo.jpg", "photographed song-book pages", 3, songs, true), 46.0);
}

TEST(ScanAccuracy, ChartsTypedInCommonFontsAreReadAtLeast99PercentExactly)
{
    EXPECT_GE(readPages("typed-*", ".png", "charts typed in common fonts", 4, songs, true), 99.0);
}

// Charts typed in FreeSans lost their chords: its 9 reads as "9g"
// ("Cm9  Abm7" gave "Cm9g" and moved Abm7 to the bar's first beat) and the
// flat of "Bbm" as an o ("Bom"). Every chord of both pages is read.
TEST(ScanAccuracy, RegressionANineReadTwiceAndAFlatReadAsAnOKeepTheirChords)
{
    EXPECT_EQ(readPages("typed-freesans-*", ".png", "charts typed in FreeSans", 2, songs, true), 100.0);
}

// A photographed page whose light falls off across it: measured with one
// threshold for the page, its lines broke up on the dark side, the page
// was levelled by what was left, and two of its three staves were lost.
// Its geometry measured against the paper round each pixel keeps them all.
TEST(ScanAccuracy, RegressionAPhotographedPageWithFallingLightKeepsEveryStaff)
{
    const QImage photo(songs + QStringLiteral("/song-02-musescore-photo.jpg"));
    ASSERT_FALSE(photo.isNull());
    std::vector<plat::StaffFinder::Staff> staves;
    std::vector<QRect> missed;
    QRVScannerViewController::preparedPage(photo, &staves, &missed);
    ASSERT_EQ(staves.size(), 3u);
    EXPECT_TRUE(missed.empty());
    for (const auto& staff : staves)
        EXPECT_GE(staff.barLines.size(), 3u) << staff.top();
}

// Photographed pages of six systems (song 25 of the set engraved by
// LilyPond, song 32 by MuseScore) read as a few staves and others made of
// lines of several staves, spaced two to five times as wide: those took the
// lines of the real staves, and a system was lost without a word. The
// page's staves share one size; the lines left over are named.
TEST(ScanAccuracy, RegressionLinesOfSeveralStavesMakeNoStaffAndTheStavesLeftAreNamed)
{
    for (const char* name : {"regression-wide-false-staff-photo.jpg", "regression-wide-false-staff-photo-2.jpg"}) {
        const QImage photo(QStringLiteral(BREVANT_TEST_FIXTURES "/scans/") + QLatin1String(name));
        ASSERT_FALSE(photo.isNull()) << name;
        std::vector<plat::StaffFinder::Staff> staves;
        std::vector<QRect> missed;
        QRVScannerViewController::preparedPage(photo, &staves, &missed);
        EXPECT_GE(staves.size() + missed.size(), 6u) << name;
        for (const auto& staff : staves)
            EXPECT_LT(staff.spacing, 12) << name << ", staff at " << staff.top();
    }
}

// The whole set as tools/scanpages/make_song_pages.py writes it, in the
// folder named by BREVANT_SCAN_SET (run by tools/scanpages/measure_songs.sh,
// not by the test run: it reads a few hundred pages).
TEST(ScanAccuracy, DISABLED_TheWholeSongBookSet)
{
    const QString set = qEnvironmentVariable("BREVANT_SCAN_SET", songs);
    for (const char* engraver : {"lilypond", "musescore"}) {
        const QString pattern = QStringLiteral("song-*-") + engraver;
        readPages(pattern, ".png", QStringLiteral("clean, ") + engraver, 1, set, true);
        readPages(pattern, "-worn.jpg", QStringLiteral("worn, ") + engraver, 1, set, true);
        readPages(pattern, "-photo.jpg", QStringLiteral("photo, ") + engraver, 1, set, true);
    }
    for (const char* font : {"dejavu-sans", "liberation-sans", "freesans", "liberation-serif", "noto-serif"})
        readPages(QStringLiteral("typed-") + font + "-*", ".png", QStringLiteral("typed, ") + font, 1, set, true);
}

} // namespace
