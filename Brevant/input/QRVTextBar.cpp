#include "Brevant/input/QRVTextBar.h"

#include "Brevant/input/QRVTextHarmonyMaster.h"
#include "Brevant/songs/QRVTextProgressionData.h"

#include <QRegularExpression>
#include <QStringList>
#include <QStringTokenizer>

namespace {

bool isMarkToken(const QString& token)
{
    return token.contains(QLatin1Char('R')) || token.contains(QLatin1Char(':')) || token.startsWith(QLatin1Char('1'));
}

bool isFormMark(const QString& token)
{
    return token.startsWith(QLatin1Char('{')) && token.endsWith(QLatin1Char('}'));
}

} // namespace

const QStringList& QRVTextBar::letterList()
{
    static const QStringList letters{"A", "B", "C", "D", "E", "F", "G"};
    return letters;
}

QRVTextBar::QRVTextBar(const QString& text, qint64 notesPerBar)
    : notesPerBar(notesPerBar)
{
    // The replacements only when the text holds a space before a space, an
    // "R" or a "1" (a chart has thousands of bars; most need none).
    originalString = text;
    bool needsReplacing = false;
    for (qsizetype i = 0; i + 1 < text.size() && !needsReplacing; ++i)
        needsReplacing = text[i] == u' ' && (text[i + 1] == u' ' || text[i + 1] == u'R' || text[i + 1] == u'1');
    if (needsReplacing) {
        originalString.replace(QStringLiteral("  "), QStringLiteral(" "));
        originalString.replace(QStringLiteral("  "), QStringLiteral(" "));
        originalString.replace(QStringLiteral(" R"), QStringLiteral("R"));
        originalString.replace(QStringLiteral(" 1"), QStringLiteral("1"));
    }

    if (text.contains(QLatin1Char('\n')))
        leftBreakSystem = true;
    // The tokens between spaces; line breaks are no part of any.
    QStringList tokens;
    tokens.reserve(8);
    for (const QStringView view : QStringTokenizer(QStringView(text), u' ', Qt::SkipEmptyParts)) {
        QString piece = view.toString();
        if (piece.contains(QLatin1Char('\n'))) {
            piece.remove(QLatin1Char('\n'));
            if (piece.isEmpty())
                continue;
        }
        if (isFormMark(piece)) {
            if (!readFormMark(piece))
                hasMarkError = true;
        } else {
            tokens << piece;
        }
    }

    // The last token decides the end repeat; a ":" glued to the end of a
    // chord or dash keeps the chord, also when it is the bar's only chord
    // ("| C7: |"). A bar of nothing but ":" starts a repeat.
    if (!tokens.isEmpty() && tokens.last().endsWith(QLatin1Char(':'))) {
        QString last = tokens.last();
        while (last.endsWith(QLatin1Char(':')))
            last.chop(1);
        if (tokens.size() > 1 || !last.isEmpty()) {
            endRepeatCount = 1;
            if (last.isEmpty())
                tokens.removeLast();
            else
                tokens.last() = last;
        }
    }

    // Every mark token before the first slot token marks the bar's left:
    // ":1RA" and ": RA 1" alike. A ":" glued to the front of a chord marks
    // the start repeat and leaves the chord.
    qsizetype first = 0;
    for (; first < tokens.size(); ++first) {
        QString token = tokens[first];
        if (token.startsWith(QLatin1Char(':'))) {
            hasStartRepeatLeft = true;
            while (token.startsWith(QLatin1Char(':')))
                token.remove(0, 1);
            tokens[first] = token;
        }
        if (token.isEmpty())
            continue;
        if (!isMarkToken(token))
            break;
        readLeadingMark(token);
    }
    for (qsizetype i = first; i < tokens.size(); ++i) {
        const QString& token = tokens[i];
        if (token.isEmpty() || isMarkToken(token))
            continue;
        textNotes.push_back(std::make_shared<QRVTextNote>(token));
    }
    if (endRepeatCount > 0)
        endRepeatCount = timesPlayed - 1;
    fillSlots();
}

void QRVTextBar::readLeadingMark(QString token)
{
    token.remove(QLatin1Char(':'));
    if (token.startsWith(QLatin1Char('1'))) {
        hasFirstEndingLeft = true;
        token.remove(0, 1);
    }
    if (token.isEmpty())
        return;
    const qsizetype r = token.indexOf(QLatin1Char('R'));
    if (r < 0) {
        hasMarkError = true;
        return;
    }
    // The section letters of the song form are A to G.
    const QString letter = token.mid(r + 1, 1);
    const qsizetype id = letterList().indexOf(letter);
    if (id < 0 || token.size() != r + 2 || r != 0)
        hasMarkError = true;
    else
        sectionLetterID = id;
}

bool QRVTextBar::readFormMark(const QString& token)
{
    const QString mark = token.mid(1, token.size() - 2).toLower();
    if (mark == QLatin1String("segno"))
        hasSegnoLeft = true;
    else if (mark == QLatin1String("coda"))
        hasCodaLeft = true;
    else if (mark == QLatin1String("tocoda"))
        hasToCodaRight = true;
    else if (mark == QLatin1String("ds-coda"))
        hasDSalCodaRight = true;
    else if (mark == QLatin1String("ds-fine"))
        hasDSalFineRight = true;
    else if (mark == QLatin1String("fine"))
        hasFineRight = true;
    else if (mark == QLatin1String("double"))
        hasDoubleBarlineRight = true;
    else {
        static const QRegularExpression times(QStringLiteral("^x([2-9])$"));
        const QRegularExpressionMatch match = times.match(mark);
        if (!match.hasMatch())
            return false;
        timesPlayed = match.captured(1).toLongLong();
    }
    return true;
}

void QRVTextBar::fillSlots()
{
    bool insertSecond = true;
    while (qint64(textNotes.size()) < notesPerBar) {
        auto dash = std::make_shared<QRVTextNote>(QStringLiteral("-"));
        // Nobody typed it: a faulty bar, shown as typed, leaves it out.
        dash->originalString.clear();
        if (insertSecond && !textNotes.empty())
            textNotes.insert(textNotes.begin() + 1, dash);
        else
            textNotes.push_back(dash);
        insertSecond = !insertSecond;
    }
}

bool QRVTextBar::hasError() const
{
    return !faultReason().isEmpty();
}

QString QRVTextBar::faultReason() const
{
    if (hasMarkError)
        return QStringLiteral("a repeat, ending, section or form mark that is not understood");
    if (qint64(textNotes.size()) != notesPerBar)
        return QStringLiteral("%1 chords or dashes in a bar of %2 beats").arg(textNotes.size()).arg(notesPerBar);
    for (const auto& note : textNotes) {
        if (note->chordString == QLatin1String("-"))
            continue;
        if (!note->isChordToken())
            return QStringLiteral("\"%1\" is not a chord: a chord starts with a letter A to G")
                .arg(note->originalString);
        const QString fault = note->readingFault();
        if (!fault.isEmpty())
            return QStringLiteral("\"%1\": %2").arg(note->originalString, fault);
        const QStringList unknown = note->unknownTensions();
        if (!unknown.isEmpty())
            return QStringLiteral("\"%1\" has %2 \"%3\", which is not a tension (9, b9, #9, 11, #11, 13, b13)")
                .arg(note->originalString,
                     unknown.size() == 1 ? QStringLiteral("the part") : QStringLiteral("the parts"),
                     unknown.join(QStringLiteral("\", \"")));
        // A chord the dictionary cannot read would leave the whole analysis
        // without a solution.
        if (QRVTextHarmonyMaster::sharedTextHarmonyMaster().scoredSymbols(*note).empty())
            return QStringLiteral("\"%1\" is not a chord the program knows (its type reads as \"%2\")")
                .arg(note->originalString, note->chordTypeWithoutTensions());
    }
    return QString();
}

QString QRVTextBar::leftFormMarks() const
{
    return QRVTextProgressionData::leftFormMarks(hasSegnoLeft, hasCodaLeft);
}

QString QRVTextBar::rightFormMarks() const
{
    return QRVTextProgressionData::rightFormMarks(hasToCodaRight, hasDSalCodaRight, hasDSalFineRight, hasFineRight,
                                                  hasDoubleBarlineRight, endRepeatCount);
}
