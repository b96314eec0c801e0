/*
 * Builds one player file as XML: the profile tags first, then one pvi element per pair. Each pvi
 * holds the four voicing lists that the player's rules make for that pair. Every voicing is
 * written as its tension count, its priority and its lowest pitch class, followed by the offsets
 * of its notes from that lowest note.
 */
#include "PlayerFileWriter.h"

#include "Chordwell/core/QRVData.h"
#include "Chordwell/core/XMLString.h"

#include <QStringList>
#include <algorithm>

namespace voicings {

namespace {

QString voicingList(const char* tag, const std::vector<Shape>& shapes, const PairTones& tones)
{
    QString text = QStringLiteral("<%1>").arg(QLatin1String(tag));
    for (const Shape& shape : shapes) {
        // Offsets are measured from the first note, so notes 4, 10, 14 are written as 0,6,10.
        const int lowest = shape.notes.front();
        int tensionAmount = 0;
        QStringList offsets;
        for (int note : shape.notes) {
            offsets << QString::number(note - lowest);
            // A note counts as a tension in any octave: 14 counts when the pair's tensions include
            // 2.
            if (std::find(tones.tensions.begin(), tones.tensions.end(), note % 12) != tones.tensions.end())
                ++tensionAmount;
        }
        // For example, notes 4, 10, 14 with tension 2 and priority 3 give
        // <data>1,3,4</data><m>0,6,10</m>.
        text += QStringLiteral("<v><data>%1,%2,%3</data><m>%4</m></v>")
                    .arg(tensionAmount)
                    .arg(shape.priority)
                    .arg(lowest % 12)
                    .arg(offsets.join(QLatin1Char(',')));
    }
    return text + QStringLiteral("</%1>").arg(QLatin1String(tag));
}

} // namespace

QString playerFile(const PlayerEntry& player, const std::vector<PairTones>& pairs)
{
    const QRVData& data = QRVData::sharedQRVData();
    XMLString xml;
    xml.startXml();
    xml.openTag(QStringLiteral("vp"));
    xml.addCompleteTag(QStringLiteral("name"), data.encodeXML(player.name, false));
    xml.addCompleteTag(QStringLiteral("desc"), data.encodeXML(player.description, true));
    xml.addCompleteTag(QStringLiteral("p5"), player.parallelFifths ? QStringLiteral("1") : QStringLiteral("0"));
    xml.addCompleteTag(QStringLiteral("g"), player.rules.isGuitar ? QStringLiteral("1") : QStringLiteral("0"));
    xml.addCompleteTag(QStringLiteral("max"), QString::number(player.rules.maxMidi));
    xml.addCompleteTag(QStringLiteral("min"), QString::number(player.rules.minMidi));
    xml.openTag(QStringLiteral("pvis"));
    QString body;
    for (const PairTones& tones : pairs) {
        // The lists come in the order root position, then inversions 1 to 3, and are written as r,
        // f, s and t.
        const auto lists = player.rules.lists(tones);
        body += QStringLiteral("<pvi><catID>%1</catID>").arg(tones.catMID) + voicingList("r", lists[0], tones) +
            voicingList("f", lists[1], tones) + voicingList("s", lists[2], tones) + voicingList("t", lists[3], tones) +
            QStringLiteral("</pvi>\n");
    }
    // The pair lines are appended straight to xmlString, between the pvis open and close tags,
    // without going through XMLString's tag methods.
    xml.xmlString += body;
    xml.closeTag(QStringLiteral("pvis"));
    xml.closeTag(QStringLiteral("vp"));
    return xml.xmlString;
}

} // namespace voicings
