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
    // How sure the recognition was of the text (0 to 100), and why the
    // scanner did not take the chord it reads as (empty when it did).
    double confidence = 100;
    QString refusal;
    // A chord the scanner puts in the chart.
    bool isAccepted() const { return textoHasAtLeastOneValidChord && refusal.isEmpty(); }
    // The word as the list of words not read names it, with its place
    // (line and bar counted from 1; bar 0: none).
    QString unreadDescription(int line, int bar) const;
};
