/*
 * Points at the three groove families and picks each family's current groove from the meter list
 * the rhythm settings hold at call time. One curGrooveIndex indexes all three lists, and the tempo
 * and style lookups read the drums list.
 */
#include "Brevant/playback/QRVGroovesMaster.h"

#include <algorithm>

QRVGroovesMaster::QRVGroovesMaster()
    : pianoGrooves(&QRVPianoGrooves::shared())
    , bassGrooves(&QRVBassGrooves::shared())
    , drumsGrooves(&QRVDrumsGrooves::shared())
{
}

QRVGroovesMaster::QRVGroovesMaster(QRVGrooves& piano, QRVGrooves& bass, QRVGrooves& drums)
    : pianoGrooves(&piano)
    , bassGrooves(&bass)
    , drumsGrooves(&drums)
{
}

QRVGroovesMaster& QRVGroovesMaster::sharedGroovesMaster()
{
    static QRVGroovesMaster master;
    return master;
}

std::shared_ptr<QRVGroove> QRVGroovesMaster::current(const QRVGrooves& family) const
{
    const auto& list = family.meterList();
    if (list.empty())
        return nullptr;
    // An index past the list falls back to the first groove. For example, index 5 in a 3-groove
    // list gives that list's first groove.
    return curGrooveIndex >= 0 && curGrooveIndex < qint64(list.size()) ? list[std::size_t(curGrooveIndex)]
                                                                       : list.front();
}

std::shared_ptr<QRVGroove> QRVGroovesMaster::curPianoGroove() const
{
    return current(*pianoGrooves);
}

std::shared_ptr<QRVGroove> QRVGroovesMaster::curBassGroove() const
{
    return current(*bassGrooves);
}

std::shared_ptr<QRVGroove> QRVGroovesMaster::curDrumsGroove() const
{
    return current(*drumsGrooves);
}

QString QRVGroovesMaster::tempoBoundariesDescription(qint64 index) const
{
    QString text = QStringLiteral("Tempo boundaries\n");
    const auto& list = drumsGrooves->meterList();
    if (index < 0 || index >= qint64(list.size()))
        return text;
    for (const auto& range : list[std::size_t(index)]->tempoRanges)
        text += QStringLiteral("[%1...%2]\n").arg(std::max<qint64>(range.minTempo, 38)).arg(range.maxTempo);
    return text;
}

qint64 QRVGroovesMaster::grooveIndex(qint64 forStyleID) const
{
    const auto& list = drumsGrooves->meterList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->styleid == forStyleID || list[i]->styleid2 == forStyleID)
            return qint64(i);
    // A style that no groove serves gives 0, the same index as a match at the first groove.
    return 0;
}
