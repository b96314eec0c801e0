#pragma once
#include <QString>
#include <optional>

// Constants of staff notation: staff styles, clefs, arrow and bracket styles,
// spacing and size factors (most are multiples of the staff's line spacing),
// glyph strings of the notation font and the two named fonts. Never
// instantiated.
struct KStaff {
    KStaff() = delete;

    // Staff styles.
    static constexpr int normalStaffInt = 0;
    static constexpr int compressedStaffInt = 1;
    static constexpr int expandedStaffInt = 2;

    // Clefs.
    static constexpr int clefTreble = 0;
    static constexpr int clefBass = 1;
    static constexpr int clefAlto = 2;
    static constexpr int clefTenor = 3;

    // Arrow and bracket styles.
    static constexpr int arrowBracketFullArrowid = 0;
    static constexpr int arrowBracketDottedArrowVid = 1;
    static constexpr int arrowBracketFullBracketid = 2;
    static constexpr int arrowBracketDottedBracketVid = 3;
    static constexpr int arrowBracketStraightid = 4;
    static constexpr int backwarArrowBracketStrightID = 5;
    static constexpr int arrowBracketCircledFullBracketid = 6;
    static constexpr int arrowBracketCircledDottedBracketid = 7;
    static constexpr int arrowBracketCircledMiddleFullArrowid = 8;
    static constexpr int arrowBracketSquaredFullArrowid = 9;
    static constexpr int arrowBracketAngledFullArrowid = 10;
    static constexpr int arrowBracketCircledMiddleDottedArrowid = 11;

    // Spacing by staff style; the compressed style works on another scale.
    static constexpr double noteSpacingFactorNormal = 1.12;
    static constexpr double noteSpacingFactorCompressed = 0.045;
    static constexpr double noteSpacingFactorExpanded = 1.12;
    static constexpr double minSpacingFactorNormal = 2;
    static constexpr double minSpacingFactorCompressed = 80;
    static constexpr double minSpacingFactorExpanded = 2;
    static constexpr double barlineSpacingFactorNormal = 2.95;
    static constexpr double barlineSpacingFactorCompressed = 4;
    static constexpr double barlineSpacingFactorExpanded = 2.95;

    // Other factors.
    static constexpr double accOpusFactor = 3;
    static constexpr double reportOpusFactor = 2.1;
    static constexpr double lineWidthFactor = 0.01;
    static constexpr double leftMarginToClefsFactor = 0.1;
    static constexpr double bassCleffHeightFactor = 3.5;
    static constexpr double cCleffHeightFactor = 3.9;
    static constexpr double noteInHarmonySpacingFactor = 5;
    static constexpr double accidentalSpacingFactor = 1.91;
    static constexpr double rightMarginToClefsFactor = 2.1;
    static constexpr double timeSignatureMarginFactor = 3.5;
    static constexpr double titleYMargin = 10;
    static constexpr double titleFontSizeInkPenFactor = 3;
    static constexpr double noteChordSymbolFontSizeInkPenFactor = 2;
    static constexpr double noteFunctionSymbolFontSizeInkPenFactor = 2;
    static constexpr double noteChordScaleFontSizeSystemFactor = 1;
    static constexpr double opusKeySignatureFactor = 3.1;
    static constexpr double timeSignatureYMarginFactor = 0.5;
    static constexpr double opusSpacingFactor = 0.9;
    static constexpr double keySignatureAccidentalSpacingFactor = 1.01;
    static constexpr double keySignatureLeftMarginFactor = 0.6;
    static constexpr double accOpusHeightFactor = 0.1;
    static constexpr double opusFactor = 3.5;
    static constexpr double accCorrectionRightFactor = 0.735;
    static constexpr double leftLedgerMarginFactor = 0.3;
    static constexpr double rightLedgerMarginFactor = 0.7;
    static constexpr double stemLengthFactor = 3.7;
    static constexpr double tabFontFactor = 0.9;

    // Song-form glyph strings of the notation font "Opus", in its own code
    // points (the font registry remaps them for the substitute font).
    // The text D.S.
    static QString opusDS() { return QStringLiteral(u"\u00C8\u00C9"); }
    // The word Coda.
    static QString opusCoda() { return QStringLiteral(u"\u00D0\u00D1\u00D2\u00CA"); }
    // The word al.
    static QString opusAl() { return QStringLiteral(u"\u00CA\u00CB"); }
    // The word Fine.
    static QString opusFine() { return QStringLiteral(u"\u00CC\u00CD\u00CE\u00CF"); }
    static QString opusCodaSign() { return QStringLiteral(u"\u00D8"); }
    static QString opusSegnoSign() { return QStringLiteral(u"\u00D7"); }
    static QString opusFirstEnding() { return QStringLiteral(u"\u00C7"); }
    static QString opusRepeatTimes() { return QStringLiteral(u"\u0060"); }

    // Graphics fonts, looked up once: the font registry's name of the font,
    // absent when no font is available under it (see K::timesCGFont()).
    static const std::optional<QString>& opusCGFont();
    static const std::optional<QString>& inkPenCGFont();
};
