#pragma once
#include "Brevant/input/QRVTextNote.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

// One bar of a typed chord chart: its slot tokens and its marks. Besides the
// marks of the notation's first token (start repeat ":", first ending "1",
// section "R" and a letter) and the end repeat ":", a bar reads form marks
// in braces that take no slot: {segno} {coda} on its left, {tocoda}
// {ds-coda} {ds-fine} {fine} {double} and {xN} (the repeat played N times)
// on its right.
class QRVTextBar {
public:
    QString originalString;
    qint64 notesPerBar = 4;
    std::vector<std::shared_ptr<QRVTextNote>> textNotes;
    qint64 indexInLongStaff = 0;
    bool leftBreakSystem = false;
    bool rightBreaksSystem = false;
    bool hasStartRepeatLeft = false;
    bool hasFirstEndingLeft = false;
    qint64 sectionLetterID = -1;
    qint64 endRepeatCount = 0;

    bool hasSegnoLeft = false;
    bool hasCodaLeft = false;
    bool hasToCodaRight = false;
    bool hasDSalCodaRight = false;
    bool hasDSalFineRight = false;
    bool hasFineRight = false;
    bool hasDoubleBarlineRight = false;
    // The {xN} mark: the number of times the repeat is played (2 without
    // the mark).
    qint64 timesPlayed = 2;
    // A mark the bar could not read (an unknown form mark, a section letter
    // outside A-G).
    bool hasMarkError = false;

    QRVTextBar(const QString& text, qint64 notesPerBar);

    void fillSlots();
    bool hasError() const;
    // Why the bar is faulty, naming the chord at fault; empty for a sound
    // bar.
    QString faultReason() const;

    // The form mark texts of the bar as the writer puts them.
    QString leftFormMarks() const;
    QString rightFormMarks() const;

    static const QStringList& letterList();

private:
    // Reads a "{...}" token; false for an unknown mark.
    bool readFormMark(const QString& token);
    void readLeadingMark(QString token);
};
