/*
 * Builds the short labels and summary texts of a structure from its counts and source flag, and
 * joins attributed texts run by run; one shared decoder serves every caller.
 */
#include "Chordwell/structures/QRVDataDecoder.h"

#include "Chordwell/structures/QRVStructure.h"

const QString QRVDataDecoder::systemFontName = QStringLiteral("System");
const QString QRVDataDecoder::boldSystemFontName = QStringLiteral("System-Bold");

QRVDataDecoder::QRVDataDecoder() = default;

QRVDataDecoder& QRVDataDecoder::shareDataDecoder()
{
    static QRVDataDecoder shared;
    return shared;
}

QString QRVDataDecoder::noteCount(const QRVStructure& st) const
{
    return "N " + QString::number(st.nodeCount);
}

QString QRVDataDecoder::modeCount(const QRVStructure& st) const
{
    return "M " + QString::number(st.modeCount);
}

QString QRVDataDecoder::transpositionCount(const QRVStructure& st) const
{
    return "T " + QString::number(st.transpositionCount());
}

QString QRVDataDecoder::summaryString(const QRVStructure& st) const
{
    // Example: nodeCount 7 and transpositionCount() 12 give "7 Notes : 12 Transpositions".
    return QString::number(st.nodeCount) + " Notes : " + QString::number(st.transpositionCount()) + " Transpositions";
}

QString QRVDataDecoder::sourceTitleString(const QRVStructure& st) const
{
    if (st.isSource)
        return QStringLiteral("Is a Source");
    const std::shared_ptr<QRVStructure> source = st.sourceStructure();
    // A mode whose source structure is absent still yields "Mode ()".
    return "Mode (" + (source ? source->defaultName() : QString()) + ")";
}

plat::AttributedText QRVDataDecoder::attributedStringByAppendingTo(const plat::AttributedText& first,
                                                                   const plat::AttributedText& second,
                                                                   bool addSpaceInBetween) const
{
    plat::AttributedText joined = first;
    // The separator is a run of its own carrying only a space and none of the given attributes;
    // the second text's runs are then appended unchanged after a copy of the first's.
    if (addSpaceInBetween)
        joined.push_back(plat::AttributedRun{QStringLiteral(" "), QString(), 0, QColor()});
    joined.insert(joined.end(), second.begin(), second.end());
    return joined;
}
