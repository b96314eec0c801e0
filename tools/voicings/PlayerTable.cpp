/*
 * Reads the players table into PlayerEntry values, checking each line's nine tab-separated fields
 * against the known styles, the range rule and familyNames. Each problem is added to problems with
 * its line number, and reading goes on instead of stopping. A line with the wrong field count is
 * skipped; a line with other problems is still added to the result.
 */
#include "PlayerTable.h"

#include <QFile>
#include <QTextStream>

namespace voicings {

std::vector<PlayerEntry> readPlayers(const QString& path, QStringList& problems)
{
    std::vector<PlayerEntry> players;
    QFile file(path);
    // An unreadable file adds one problem and returns no players.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        problems << QStringLiteral("cannot read %1").arg(path);
        return players;
    }
    const QStringList families = familyNames();
    QTextStream in(&file);
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        auto problem = [&](const QString& what) {
            problems << QStringLiteral("line %1: %2").arg(lineNumber).arg(what);
        };
        if (f.size() != 9) {
            problem(QStringLiteral("expected 9 fields"));
            continue;
        }
        PlayerEntry e;
        e.filename = f[0];
        e.rules.style = f[1];
        StyleTraits traits;
        if (!styleTraits(e.rules.style, traits))
            problem(QStringLiteral("unknown style %1").arg(f[1]));
        e.rules.isGuitar = f[2] == QLatin1String("1");
        e.parallelFifths = f[3] == QLatin1String("1");
        bool minOk = false, maxOk = false;
        e.rules.minMidi = f[4].toInt(&minOk);
        e.rules.maxMidi = f[5].toInt(&maxOk);
        // maxMidi must be from 40 to 90 and at least 23 semitones above minMidi: for example, 36
        // to 60 passes (24 apart) and 40 to 62 fails (22 apart).
        if (!minOk || !maxOk || e.rules.maxMidi < 40 || e.rules.maxMidi > 90 || e.rules.maxMidi - e.rules.minMidi < 23)
            problem(QStringLiteral("the range must top out from 40 to 90, two octaves wide"));
        // Field 6 lists family=priority items separated by spaces, such as "shell=3 drop2=2"; for
        // a repeated family the last priority wins, because insert replaces the earlier one.
        for (const QString& item : f[6].split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList pair = item.split(QLatin1Char('='));
            bool ok = false;
            // The priority is parsed only when the item splits into exactly two parts, so "shell"
            // or "a=b=c" ends up at -1 and is reported as a problem.
            const int priority = pair.size() == 2 ? pair[1].toInt(&ok) : -1;
            if (!ok || priority < 0 || !families.contains(pair[0]))
                problem(QStringLiteral("bad family %1").arg(item));
            else
                e.rules.familyPriorities.insert(pair[0], priority);
        }
        e.name = f[7];
        e.description = f[8];
        players.push_back(e);
    }
    return players;
}

} // namespace voicings
