/*
 * Builds the table of chord-type spellings once and answers lookups of a typed spelling against
 * it. sharedChordSpellings reads the bundled resource on its first call and keeps the parsed table
 * for the rest of the program; fromText turns each tab-separated line into an entry keyed by its
 * trimmed typed spelling; find hands back a pointer into that table, or null.
 */
#include "Brevant/input/QRVChordSpellings.h"

#include "Chordwell/core/QRVData.h"
#include "Platform/foundation/FileManager.h"

#include <QStringList>

const QRVChordSpellings& QRVChordSpellings::sharedChordSpellings()
{
    static const QRVChordSpellings shared = [] {
        const std::optional<QString> path =
            QRVData::sharedQRVData().bundleURL(QStringLiteral("chordSpellings"), QStringLiteral("txt"), false);
        // Without the resource the shared table is empty, so every find returns null.
        if (!path)
            return QRVChordSpellings();
        QString text;
        plat::FileManager::readText(*path, &text);
        return fromText(text);
    }();
    return shared;
}

QRVChordSpellings QRVChordSpellings::fromText(const QString& text)
{
    QRVChordSpellings spellings;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // The "#" test looks at the untrimmed line, so an indented "#" line is read as an entry.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() < 2)
            continue;
        const QString typed = fields[0].trimmed();
        if (typed.isEmpty() && fields[1].trimmed().isEmpty())
            continue;
        // QHash insert replaces, so a later line with the same typed spelling wins.
        spellings.table.insert(typed, {fields[1].trimmed(), fields.size() > 2 ? fields[2].trimmed() : QString()});
    }
    return spellings;
}

const QRVChordSpellings::Spelling* QRVChordSpellings::find(const QString& typed) const
{
    const auto it = table.constFind(typed);
    return it == table.constEnd() ? nullptr : &it.value();
}
