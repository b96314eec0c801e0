#pragma once
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>

class customChordWordsMaster;
class QRVUtilsMaster;

// One piece of text recognition found on a scanned chart: its box in image
// pixels, the texts it may stand for, and what reading it as a chord symbol
// gave.
class QRVTextObject {
public:
    QRVTextObject(const QString& text, const QRectF& box, std::shared_ptr<customChordWordsMaster> words);

    std::shared_ptr<customChordWordsMaster> cw;
    QRectF boundingRect;
    // The text as read, then the text with look-alike characters put back.
    QStringList textos;
    QStringList textosTensions;
    QString finalChord; // the chord symbol read, empty when none
    QString bestTensionString;
    bool textoHasAtLeastOneValidChord = false;
    int chordCount = 0;
    bool isTooWide = false, isTooSmall = false;
    double widthMedianFactor = 1.0;
    bool isTooTall = false, isTooShort = false, isTooHigh = false, isTooLow = false, isTooToTheLeft = false;
    bool isANumber = false;
    bool isProbablyASlashChordDetectedAsAFraction = false;
    bool isAGoodFirstLetterChord = false, isATerribleFirstLetterChord = false;
    bool isMarkedForJoinWithPrevious = false;
    QString bestFirstLetter, bestRoot;
    int estimatedBarInTheSystem = 0;
    int lefBarLinesCount = 0;
    QRVUtilsMaster* utils = nullptr;
};
