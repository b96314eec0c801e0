#pragma once
#include "Platform/graphics/AttributedRun.h"

#include <QString>
#include <optional>

class QRVStructure;

// Short count and summary texts of a structure, and the text attributes
// (font and theme colour) of structure and chord-symbol texts.
class QRVDataDecoder {
public:
    QRVDataDecoder();

    // The shared instance, created on first use.
    static QRVDataDecoder& shareDataDecoder();

    // Font names of the two system fonts in attributes; the font registry does
    // not know them, so text in them is drawn in the system font.
    static const QString systemFontName;
    static const QString boldSystemFontName;

    QString noteCount(const QRVStructure& st) const;
    QString modeCount(const QRVStructure& st) const;
    QString transpositionCount(const QRVStructure& st) const;
    QString summaryString(const QRVStructure& st) const;
    QString sourceTitleString(const QRVStructure& st) const;

    // Font and colour of kind attrK (0 to 8), as a run without text; absent
    // for any other kind. The chord font falls back to the system font when
    // it cannot be loaded; a colour the theme lacks is black.
    std::optional<plat::AttributedRun> attribute(int attrK, double fontSize) const;
    // The text with those attributes (none for an unknown kind).
    plat::AttributedText attributedString(const QString& text, int attrK, double fontSize) const;
    // The first text, a plain space when asked, then the second.
    plat::AttributedText attributedStringByAppendingTo(const plat::AttributedText& first,
                                                       const plat::AttributedText& attributedStringToAppend,
                                                       bool addSpaceInBetween) const;
};
