// Charts made by a fixed-seed generator for the layout checks of the lead
// sheet and its printed copy: bars of one to four chords (no more than the
// meter's beats, the first beat always one of them), chords of the
// catalogue's longest chord symbols and longest scale names (the second bar
// a chord on every beat), written
// tensions and bass notes, in every key (major and minor) and in 4/4 and
// 3/4, with the form marks and their combinations: the first bar carries a
// combination of segno, coda sign, start repeat and section letter, a first
// ending closes on the first system so that its second ending stands there
// too, and the other bars get repeats, jumps, Fine, To Coda and section ends
// at random, besides a To Coda right before a segno or a coda sign.
#pragma once
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVStoredFunction.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <set>
#include <vector>

namespace generatedcharts {

// A chord and scale of the catalogue: the ids a stored chord keeps, and the
// names the catalogue gives them.
struct Pair {
    qint64 chordID = 0;
    qint64 scaleID = 0;
    QString scaleName;
    QString symbol;
};

// The catalogue's pairs with the longest scale names and those with the
// longest chord symbols (with their tensions), `count` of each.
inline std::vector<Pair> longestPairs(size_t count)
{
    QFile file(QStringLiteral(BREVANT_SOURCE_DIR "/Brevant/resources/chordSymbols.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    std::vector<Pair> all;
    static const QRegularExpression chord(QStringLiteral("<chord>(.*?)</chord>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression chordID(QStringLiteral("<chordID>(\\d+)</chordID>"));
    static const QRegularExpression scale(QStringLiteral("<scale>(.*?)</scale>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const auto field = [](const QString& in, const QString& tag) {
        const QRegularExpression element(QStringLiteral("<%1>([^<]*)</%1>").arg(tag));
        return element.match(in).captured(1);
    };
    for (auto c = chord.globalMatch(text); c.hasNext();) {
        const QString body = c.next().captured(1);
        const qint64 id = chordID.match(body).captured(1).toLongLong();
        for (auto s = scale.globalMatch(body); s.hasNext();) {
            const QString inner = s.next().captured(1);
            all.push_back(Pair{id, field(inner, QStringLiteral("scaleID")).toLongLong(),
                               field(inner, QStringLiteral("scaleName")),
                               field(inner, QStringLiteral("chordSymbolWithTensions"))});
        }
    }
    std::vector<Pair> out;
    std::set<std::pair<qint64, qint64>> taken;
    for (const bool byScale : {true, false}) {
        std::vector<Pair> sorted = all;
        std::stable_sort(sorted.begin(), sorted.end(), [&](const Pair& a, const Pair& b) {
            return byScale ? a.scaleName.size() > b.scaleName.size() : a.symbol.size() > b.symbol.size();
        });
        size_t added = 0;
        for (const Pair& p : sorted) {
            if (added == count)
                break;
            if (taken.insert({p.chordID, p.scaleID}).second) {
                out.push_back(p);
                ++added;
            }
        }
    }
    return out;
}

// How many charts the set holds: one per key, major and minor.
constexpr int kChartCount = 24;

// Chart `index` of the set (0 to kChartCount - 1): the same chart for the
// same index on every run. Twelve bars in lines of four.
inline std::shared_ptr<QRVProgression> chart(int index)
{
    static const std::vector<Pair> pairs = longestPairs(12);
    const auto map = QRVMapaDataMaster::sharedMapaDataMaster();
    if (pairs.empty() || !map)
        return nullptr;
    std::mt19937 random(5700 + quint32(index));
    const auto below = [&](size_t n) { return size_t(random() % quint32(n)); };

    auto song = std::make_shared<QRVProgression>();
    auto& header = *(song->progHeader = std::make_shared<QRVProgressionHeader>());
    header.progID = QStringLiteral("GeneratedChart%1").arg(index, 2, 10, QLatin1Char('0'));
    header.songName = QStringLiteral("Generated Chart %1").arg(index + 1);
    header.composerName = QStringLiteral("The Chart Generator");
    // Every key by fifths, its spelling's accidental on the side of its
    // signature; the second twelve in minor.
    const qint64 root = (index * 7) % 12;
    static const qint64 accidental[12] = {0, -1, 0, -1, 0, 0, 1, 0, -1, 0, -1, 0};
    header.originalMapKSM = QRVMapKeySharpsMinor(root, accidental[root], index >= 12);
    header.timeSignature = index % 3 == 2 ? 2 : 0; // 4/4, or 3/4
    const qint64 beats = header.timeSignature == 0 ? 4 : 3;

    song->form = std::make_shared<QRVForm>();
    song->functionsList = std::make_shared<QRVFunctionsList>();
    constexpr int kBars = 12;
    for (int b = 0; b < kBars; ++b) {
        auto bar = std::make_shared<QRVFormElement>();
        bar->rightBreaksSystem = b % 4 == 3 && b + 1 < kBars;
        bar->hasFinalBarlineRight = b + 1 == kBars;
        song->form->list.push_back(bar);
    }
    auto& form = song->form->list;
    // The first bar: a combination of its left marks, by the chart's index.
    form[0]->hasSegnoLeft = index & 1;
    form[0]->hasCodaLeft = index & 2;
    form[0]->hasStartRepeatLeft = index & 4;
    form[0]->sectionLetterID = index & 8 ? qint64(index % 7) : -1;
    // A first ending on the third bar, closed there: its second ending is the
    // fourth bar, on the first system.
    if (index % 3 != 1) {
        form[0]->hasStartRepeatLeft = true;
        form[2]->hasFirstEndingLeft = true;
        form[2]->endRepeatCount = 1 + qint64(below(3));
    }
    // Marks at random on the other bars, never on the last.
    for (int b = 4; b + 1 < kBars; ++b) {
        // Two marks on one bar now and then.
        const int marks = b == 4 ? 2 : 1;
        for (int m = 0; m < marks; ++m) {
            switch (below(9)) {
            case 0: form[b]->hasSegnoLeft = true; break;
            case 1: form[b]->hasCodaLeft = true; break;
            case 2: form[b]->hasToCodaRight = true; break;
            case 3: form[b]->hasDSalCodaRight = true; break;
            case 4: form[b]->hasDSalFineRight = true; break;
            case 5: form[b]->hasFineRight = true; break;
            case 6:
                form[b]->endSectionRight = true;
                form[b + 1]->sectionLetterID = qint64(below(7));
                break;
            case 7:
                form[b]->hasStartRepeatLeft = true;
                form[b]->endRepeatCount = 1 + qint64(below(3));
                break;
            default: break;
            }
        }
    }
    // On every chart a To Coda at the end of a bar, and a segno or a coda
    // sign at the start of the next one on the same system.
    form[5]->hasToCodaRight = true;
    if (index & 1)
        form[6]->hasSegnoLeft = true;
    else
        form[6]->hasCodaLeft = true;

    qint64 note = 0;
    for (int b = 0; b < kBars; ++b) {
        std::vector<qint64> order(size_t(beats - 1));
        std::iota(order.begin(), order.end(), 1);
        std::shuffle(order.begin(), order.end(), random);
        std::set<qint64> held = {0};
        // The second bar holds a chord on every beat, the densest bar a
        // meter allows; the others one to all of them.
        const size_t more = below(size_t(beats));
        held.insert(order.begin(), b == 1 ? order.end() : order.begin() + qint64(more));
        for (auto it = held.begin(); it != held.end(); ++it) {
            const auto next = std::next(it);
            const qint64 length = (next == held.end() ? beats : *next) - *it;
            const Pair& pair = pairs[below(pairs.size())];
            std::shared_ptr<QRVSimpleFunction> function;
            for (size_t tries = 0; !function && tries < 40; ++tries)
                function = map->simpleFunction(qint64(below(map->simpleFunctionsArray.size())));
            if (!function)
                return nullptr;
            auto chord = std::make_shared<QRVStoredFunction>(function, pair.scaleID, pair.chordID, 2, qint64(below(3)), 0,
                                                             index >= 12, false, length * 960,
                                                             note + *it);
            if (below(3) == 0)
                chord->writtenTensions = QStringLiteral("b9,#11,b13");
            song->functionsList->list.push_back(chord);
        }
        note += beats;
    }
    return song;
}

} // namespace generatedcharts
