#pragma once
#include <QString>
#include <QtGlobal>

#include <vector>

class QRVFormElement;

// A ready-made song form for the empty lead sheet of a new song: bar count,
// one repeat with an optional first ending, double barlines, the bars that
// begin sections "A" and "B", and the line breaks. Bar indexes count from 0.
class QRVFormLayout {
public:
    virtual ~QRVFormLayout() = default;

    QString name;
    qint64 barCount = 0;
    std::vector<qint64> breakIndexesArray;
    qint64 startRepeatIndex = -1;
    qint64 endRepeatIndex = -1;
    qint64 firstEndingIndex = -1;
    std::vector<qint64> doubleBarIndexesArray;
    std::vector<qint64> sectionsAIndexesArray;
    std::vector<qint64> sectionsBIndexesArray;

    // Sets the template's marks of bar barIndex (only the fields a template
    // decides).
    virtual void configure(QRVFormElement& formElement, qint64 barIndex) const;
};
