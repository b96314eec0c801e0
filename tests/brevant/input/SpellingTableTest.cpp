// Every spelling of the table, on all twelve roots and over a bass, reaches
// the chord it means: the chord of the catalogue that the dictionary names
// has the row's chord tones (compared as pitch classes), and the token
// carries the row's tensions. A spelling whose chord the catalogue lacks is
// refused with a reason and reaches no chord at all.
#include "brevant/input/SpellingTable.h"
#include "Brevant/input/QRVTextHarmonyMaster.h"
#include "Brevant/input/QRVTextNote.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Chordwell/structures/QRVStoredStructureChordPairs.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>

namespace {

// The chord tones of every chord of the catalogue, as pitch classes above
// the root, by chord id.
const std::map<qint64, std::set<int>>& catalogueChordTones()
{
    static const std::map<qint64, std::set<int>> tones = [] {
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        std::map<qint64, std::set<int>> byChord;
        for (const QRVStoredStructureChordPair& pair : QRVStoredStructureChordPairs::sharedStoredStChordPairs().pairs)
            if (!byChord.count(pair.chGlobalIndex))
                for (const QRVStoredDegreeNote& note : pair.chordTones)
                    byChord[pair.chGlobalIndex].insert(note.midiMod12(0));
        return byChord;
    }();
    return tones;
}

QString describe(const std::set<int>& classes)
{
    QStringList text;
    for (int c : classes)
        text << QString::number(c);
    return QLatin1Char('{') + text.join(QLatin1Char(',')) + QLatin1Char('}');
}

// What is wrong with the reading of the token; empty when it reads as the
// row says.
QString faultOfReading(const spellingtable::Row& row, const QString& root, const QString& bass)
{
    const QString text = root + row.typed + (bass.isEmpty() ? QString() : QLatin1Char('/') + bass);
    QRVTextNote note(text);
    const auto scored = QRVTextHarmonyMaster::sharedTextHarmonyMaster().scoredSymbols(note);
    if (!row.read) {
        if (note.readingFault().isEmpty())
            return QStringLiteral("%1 is not refused (read as \"%2\")").arg(text, note.chordTypeWithTensions());
        if (!scored.empty())
            return QStringLiteral("%1 is refused and still reaches a chord of the dictionary").arg(text);
        return QString();
    }
    if (!note.readingFault().isEmpty())
        return QStringLiteral("%1 is refused: %2").arg(text, note.readingFault());
    if (note.rootString() != root || note.bassString != bass)
        return QStringLiteral("%1 gives root %2 and bass %3").arg(text, note.rootString(), note.bassString);
    if (scored.empty())
        return QStringLiteral("%1 (\"%2\") reaches no chord of the dictionary").arg(text, note.chordTypeWithTensions());
    const auto tones = catalogueChordTones().find(scored.front().chordID);
    const std::set<int> wanted = spellingtable::pitchClasses(row.tones);
    if (tones == catalogueChordTones().end() || tones->second != wanted)
        return QStringLiteral("%1 (\"%2\") reaches chord %3 with the tones %4, not %5")
            .arg(text, note.chordTypeWithTensions())
            .arg(scored.front().chordID)
            .arg(tones == catalogueChordTones().end() ? QStringLiteral("?") : describe(tones->second))
            .arg(describe(wanted));
    const QStringList typedTensions = note.tensionsString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    const std::set<QString> tensions(typedTensions.begin(), typedTensions.end());
    const std::set<QString> wantedTensions(row.tensions.begin(), row.tensions.end());
    if (tensions != wantedTensions)
        return QStringLiteral("%1 (\"%2\") carries the tensions \"%3\", not \"%4\"")
            .arg(text, note.chordTypeWithTensions(), note.tensionsString(), row.tensions.join(QLatin1Char(' ')));
    return QString();
}

TEST(SpellingTable, TheTableIsWellFormed)
{
    QStringList problems;
    const std::vector<spellingtable::Row> rows = spellingtable::rows(&problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    ASSERT_FALSE(rows.empty());
    std::set<QString> typed;
    for (const spellingtable::Row& row : rows) {
        EXPECT_TRUE(typed.insert(row.typed).second) << "line " << row.line << ": listed twice";
        for (const QString& degree : row.tones + row.tensions)
            EXPECT_GE(spellingtable::semitones(degree), 0) << "line " << row.line << ": " << degree.toStdString();
    }
}

// Each row on every root, alone and over a bass. The share of rows read
// right is printed for the record.
TEST(SpellingTable, EverySpellingReadsAsTheChordItMeansOrIsRefused)
{
    const std::vector<spellingtable::Row> rows = spellingtable::rows();
    ASSERT_FALSE(rows.empty());
    const char* const roots[] = {"C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    int right = 0;
    for (const spellingtable::Row& row : rows) {
        QString fault;
        for (const char* root : roots)
            for (const char* bass : {"", "G", "Bb"}) {
                if (fault.isEmpty())
                    fault = faultOfReading(row, QString::fromLatin1(root), QString::fromLatin1(bass));
            }
        EXPECT_TRUE(fault.isEmpty()) << "line " << row.line << ": " << fault.toStdString();
        if (fault.isEmpty())
            ++right;
    }
    std::cout << "[ spellings ] read right: " << right << " of " << rows.size() << " ("
              << QString::number(100.0 * right / double(rows.size()), 'f', 1).toStdString() << "%)\n";
}

} // namespace
