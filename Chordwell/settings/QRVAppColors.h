#pragma once
#include <QColor>
#include <QStringList>
#include <vector>

class QRVColor;

// The colour of every screen element under one fixed name, looked up at each
// read in the current theme of the colour service, so that a change of theme
// or of a theme colour shows at the next read. A theme colour name that the
// current theme lacks gives opaque black.
//
// "Graphics" colours are the theme colour as stored (alpha kept); the members
// ending in UIColor or NSColor are view colours, rebuilt from the colour's
// "red,green,blue" text and therefore opaque.
class QRVAppColors {
public:
    QRVAppColors();

    // The one instance, created on first use (with the colour service).
    static QRVAppColors& sharedAppColors();

    // Every theme colour name that the members below look up, once each, in
    // the order of first use. A colour list must define all of them in every
    // theme.
    static const QStringList& themeColorNames();

    QRVColor* mColor;

    QColor mapContainerBackgroundCGColor() const;
    QColor mapContainerBackgroundNSColor() const;
    QColor mapMenuBackgroundCGColor() const;
    QColor mapMenuInversionsButtonsCGColor() const;
    QColor mapMenuInversionsLocksCGColor() const;
    QColor mapMenuButtons() const;
    QColor structureAFill() const;
    QColor structureAStroke() const;
    QColor normalText() const;
    QColor lSAccInStCGColor() const;
    QColor lSAccOutStCGColor() const;
    QColor slashSelected() const;
    QColor slashPlaying() const;
    QColor slashPlayingUIColor() const;
    QColor scoreBackgroundUIColor() const;
    QColor scoreBackgroundCGColor() const;
    QColor scoreBackground() const;
    QColor normalNoteStaffCGColor() const;
    QColor normalNoteStaff() const;
    QColor normalNoteStaffUIColor() const;
    QColor highlightedStaffNoteCGColor() const;
    QColor appChromaticStaffNoteCGColor() const;
    QColor firstInPattern() const;
    QColor appDegreeStaffNoteCGColor() const;
    QColor appRootStaffNoteCGColor() const;
    QColor lateNoteStaff() const;
    QColor earlyNoteStaff() const;
    QColor missedNoteStaff() const;
    QColor perfectNoteStaff() const;
    // Reads "wobblyNoteStaffStaff" (with "Staff" twice).
    QColor wobblyNoteStaffStaffCGColor() const;
    QColor flatNoteStaffCGColor() const;
    QColor hitRhythmNoteStaff() const;
    QColor sharpNoteStaffCGColor() const;
    QColor progressionImported() const;
    QColor progressionNotImported() const;
    QColor splitViewDivider() const;
    QColor KnormalWhiteCGColor() const;
    QColor normalBackground() const;
    QColor KnormalBlackCGColor() const;
    QColor KselectedWhiteCGColor() const;
    QColor KselectedBlackCGColor() const;
    QColor KplayingCGColor() const;
    QColor KtensionWhiteCGColor() const;
    QColor KtensionBlackCGColor() const;
    QColor KavoidWhiteCGColor() const;
    QColor KavoidBlackCGColor() const;
    QColor KrootCGColor() const;
    QColor GrootCGColor() const;
    QColor GnormalCGColor() const;
    QColor GdotPlayingCGColor() const;
    QColor GtensionCGColor() const;
    QColor boardCGColor() const;
    QColor guitarStringsCGColor() const;
    QColor fretboardDotsCGColor() const;
    QColor fretsCGColor() const;
    QColor guitarBackgroundCGColor() const;
    QColor twofivefuncCGColor() const;
    QColor functionSpriteCGColor() const;
    QColor functionSpriteUIColor() const;
    QColor directModulationPath() const;
    QColor pivotModulationPath() const;
    QColor directModulationPathUIColor() const;
    QColor pivotModulationPathUIColor() const;
    QColor invtwofivefunc() const;
    QColor subtwofivefunc() const;
    QColor invsubtwofivefunc() const;
    QColor highlightfunc() const;
    QColor targetfunc() const;
    QColor normalfunc() const;
    QColor disabledfunc() const;
    QColor disabledinvfunc() const;
    QColor invnormalfunc() const;
    QColor cadenceStrongColor() const;
    QColor cadenceWeakColor() const;
    QColor cadenceWeakestColor() const;
    QColor cadenceColor() const;
    // Colours of cadence arrows by group 0 to 2: strong, weakest, plain.
    std::vector<QColor> cadenceGroupColor() const;
    QColor normalTextCGColor() const;
    QColor intervalsTextCGColor() const;
    QColor highlightedTextCGColor() const;
    QColor categorySong() const;
    QColor categoryJazzPractice() const;
    QColor categoryTraditionalHarmony() const;
    QColor categoryJazzTheory() const;
    QColor sourceHeaderText() const;
    QColor sourceCardBackground() const;
    QColor stHeaderText() const;
    QColor unnamedHeaderText() const;
    QColor unnamedHeaderBackground() const;
    QColor sourceStructureHeader() const;
    QColor modeStHeaderBackground() const;
    QColor headerBackground() const;

private:
    QColor graphicsColor(const QString& themeColorName) const;
    QColor viewColor(const QString& themeColorName) const;
};
