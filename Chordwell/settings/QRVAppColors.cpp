/*
 * Provides the app's named colours as getters. Each getter is generated from one row of the table
 * below and, on every call, looks its theme colour name up in the shared QRVColor; nothing is
 * cached here. Rows marked G go through graphicsColor and cgcolorByName, rows marked V through
 * viewColor and UIColorByName, so one theme name can back several members of either kind. The same
 * table, expanded a second time with the cadence group appended, yields themeColorNames, a list of
 * each distinct theme name in first-seen order. The object itself is reached through
 * sharedAppColors and is created on the first call.
 */
#include "Chordwell/settings/QRVAppColors.h"

#include "Chordwell/settings/QRVColor.h"

#include <QSet>

// Every member with the theme colour name it reads, in member order. G: the
// colour as stored; V: its opaque view colour. The same table defines the
// members and the list of names, so the two cannot drift apart.
#define QRV_APP_COLORS(G, V)                                                                                           \
    G(mapContainerBackgroundCGColor, "mapContainerBackground")                                                         \
    V(mapContainerBackgroundNSColor, "mapContainerBackground")                                                         \
    G(mapMenuBackgroundCGColor, "mapMenuBackground")                                                                   \
    G(mapMenuInversionsButtonsCGColor, "mapMenuInversionsButtons")                                                     \
    G(mapMenuInversionsLocksCGColor, "mapMenuInversionsLocks")                                                         \
    G(mapMenuButtons, "mapMenuButtons")                                                                                \
    G(structureAFill, "structureAFill")                                                                                \
    G(structureAStroke, "structureAStroke")                                                                            \
    G(normalText, "normalText")                                                                                        \
    G(lSAccInStCGColor, "lSAccInStCGColor")                                                                            \
    G(lSAccOutStCGColor, "lSAccOutStCGColor")                                                                          \
    G(slashSelected, "slashSelected")                                                                                  \
    G(slashPlaying, "slashPlaying")                                                                                    \
    V(slashPlayingUIColor, "slashPlaying")                                                                             \
    V(scoreBackgroundUIColor, "scoreBackground")                                                                       \
    G(scoreBackgroundCGColor, "scoreBackground")                                                                       \
    G(scoreBackground, "scoreBackground")                                                                              \
    G(normalNoteStaffCGColor, "normalNoteStaff")                                                                       \
    G(normalNoteStaff, "normalNoteStaff")                                                                              \
    V(normalNoteStaffUIColor, "normalNoteStaff")                                                                       \
    G(highlightedStaffNoteCGColor, "highlightedStaffNoteCGColor")                                                      \
    G(appChromaticStaffNoteCGColor, "appChromaticStaffNoteCGColor")                                                    \
    G(firstInPattern, "firstInPattern")                                                                                \
    G(appDegreeStaffNoteCGColor, "appDegreeStaffNoteCGColor")                                                          \
    G(appRootStaffNoteCGColor, "appRootStaffNoteCGColor")                                                              \
    G(lateNoteStaff, "lateNoteStaff")                                                                                  \
    G(earlyNoteStaff, "earlyNoteStaff")                                                                                \
    G(missedNoteStaff, "missedNoteStaff")                                                                              \
    G(perfectNoteStaff, "perfectNoteStaff")                                                                            \
    G(wobblyNoteStaffStaffCGColor, "wobblyNoteStaffStaff")                                                             \
    G(flatNoteStaffCGColor, "flatNoteStaff")                                                                           \
    G(hitRhythmNoteStaff, "hitRhythmNoteStaff")                                                                        \
    G(sharpNoteStaffCGColor, "sharpNoteStaff")                                                                         \
    G(progressionImported, "progressionImported")                                                                      \
    G(progressionNotImported, "progressionNotImported")                                                                \
    G(splitViewDivider, "splitViewDivider")                                                                            \
    G(KnormalWhiteCGColor, "KnormalWhiteCGColor")                                                                      \
    G(normalBackground, "normalBackground")                                                                            \
    G(KnormalBlackCGColor, "KnormalBlackCGColor")                                                                      \
    G(KselectedWhiteCGColor, "KselectedWhiteCGColor")                                                                  \
    G(KselectedBlackCGColor, "KselectedBlackCGColor")                                                                  \
    G(KplayingCGColor, "KplayingCGColor")                                                                              \
    G(KtensionWhiteCGColor, "KtensionWhiteCGColor")                                                                    \
    G(KtensionBlackCGColor, "KtensionBlackCGColor")                                                                    \
    G(KavoidWhiteCGColor, "KavoidWhiteCGColor")                                                                        \
    G(KavoidBlackCGColor, "KavoidBlackCGColor")                                                                        \
    G(KrootCGColor, "KrootCGColor")                                                                                    \
    G(GrootCGColor, "GrootCGColor")                                                                                    \
    G(GnormalCGColor, "GnormalCGColor")                                                                                \
    G(GdotPlayingCGColor, "GdotPlayingCGColor")                                                                        \
    G(GtensionCGColor, "GtensionCGColor")                                                                              \
    G(boardCGColor, "boardCGColor")                                                                                    \
    G(guitarStringsCGColor, "guitarStringsCGColor")                                                                    \
    G(fretboardDotsCGColor, "fretboardDotsCGColor")                                                                    \
    G(fretsCGColor, "fretsCGColor")                                                                                    \
    G(guitarBackgroundCGColor, "guitarBackground")                                                                     \
    G(twofivefuncCGColor, "twofivefunc")                                                                               \
    G(functionSpriteCGColor, "functionSprite")                                                                         \
    V(functionSpriteUIColor, "functionSprite")                                                                         \
    G(directModulationPath, "directModulationPath")                                                                    \
    G(pivotModulationPath, "pivotModulationPath")                                                                      \
    V(directModulationPathUIColor, "directModulationPath")                                                             \
    V(pivotModulationPathUIColor, "pivotModulationPath")                                                               \
    G(invtwofivefunc, "invtwofivefunc")                                                                                \
    G(subtwofivefunc, "subtwofivefunc")                                                                                \
    G(invsubtwofivefunc, "invsubtwofivefunc")                                                                          \
    G(highlightfunc, "highlightfunc")                                                                                  \
    G(targetfunc, "targetfunc")                                                                                        \
    G(normalfunc, "normalfunc")                                                                                        \
    G(disabledfunc, "disablednormalfunc")                                                                              \
    G(disabledinvfunc, "disabledinvnormalfunc")                                                                        \
    G(invnormalfunc, "invnormalfunc")                                                                                  \
    G(cadenceStrongColor, "cadenceStrong")                                                                             \
    G(cadenceWeakColor, "cadenceWeak")                                                                                 \
    G(cadenceWeakestColor, "cadenceWeakest")                                                                           \
    G(cadenceColor, "cadence")                                                                                         \
    G(normalTextCGColor, "normalText")                                                                                 \
    G(intervalsTextCGColor, "intervalsText")                                                                           \
    G(highlightedTextCGColor, "highlightedText")                                                                       \
    G(categorySong, "categorySong")                                                                                    \
    G(categoryJazzPractice, "categoryJazzPractice")                                                                    \
    G(categoryTraditionalHarmony, "categoryTraditionalHarmony")                                                        \
    G(categoryJazzTheory, "categoryJazzTheory")                                                                        \
    G(sourceHeaderText, "sourceHeaderText")                                                                            \
    G(sourceCardBackground, "sourceCardBackground")                                                                    \
    G(stHeaderText, "stHeaderText")                                                                                    \
    G(unnamedHeaderText, "unnamedHeaderText")                                                                          \
    G(unnamedHeaderBackground, "unnamedHeaderBackground")                                                              \
    G(sourceStructureHeader, "sourceStructureHeader")                                                                  \
    G(modeStHeaderBackground, "modeStHeaderBackground")                                                                \
    G(headerBackground, "headerBackground")

// The cadence-arrow groups, in group order (the weakest colour is second).
#define QRV_CADENCE_GROUP(N) N("cadenceStrong") N("cadenceWeakest") N("cadence")

// Expansion for G rows: a const member of QRVAppColors, named by the row's first entry, that
// returns the stored-form colour. QStringLiteral needs the second entry to be a string literal, so
// a row's theme name cannot be a variable or an expression.
#define QRV_DEFINE_GRAPHICS(member, themeName)                                                                         \
    QColor QRVAppColors::member() const                                                                                \
    {                                                                                                                  \
        return graphicsColor(QStringLiteral(themeName));                                                               \
    }
// Expansion for V rows, identical except that the colour comes from viewColor.
#define QRV_DEFINE_VIEW(member, themeName)                                                                             \
    QColor QRVAppColors::member() const                                                                                \
    {                                                                                                                  \
        return viewColor(QStringLiteral(themeName));                                                                   \
    }

// One out-of-class definition per row; the class must declare a const member function returning
// QColor under each row's name or this line fails to compile, and a declared member with no row
// here stays undefined.
QRV_APP_COLORS(QRV_DEFINE_GRAPHICS, QRV_DEFINE_VIEW)

QRVAppColors::QRVAppColors()
    : mColor(&QRVColor::sharedQRVColor())
{
}

// Returns a non-const reference, so every caller works on the one shared object rather than a
// copy.
QRVAppColors& QRVAppColors::sharedAppColors()
{
    // Function-local static: made once, on the first call, even when first calls race, as C++11
    // guarantees; it lives until program exit.
    static QRVAppColors shared;
    return shared;
}

const QStringList& QRVAppColors::themeColorNames()
{
    // Built once on the first call; later calls return the same list.
    static const QStringList names = [] {
// The table macro passes two arguments (member, name) and the group macro one, hence two list
// macros; each leaves a trailing comma, which a braced initializer list accepts.
#define QRV_LIST_NAME(member, themeName) QStringLiteral(themeName),
#define QRV_LIST_GROUP_NAME(themeName) QStringLiteral(themeName),
        // Both G and V rows map to the same macro, so names used only by view colours are listed
        // too. The three cadence names also appear in the table, so with the rows above they add
        // no entry; they keep the group's names in the list if those rows are ever removed.
        const QStringList used{QRV_APP_COLORS(QRV_LIST_NAME, QRV_LIST_NAME) QRV_CADENCE_GROUP(QRV_LIST_GROUP_NAME)};
#undef QRV_LIST_GROUP_NAME
#undef QRV_LIST_NAME
        // Keeps the first occurrence of each name at its position: "scoreBackground" enters once,
        // at its first row (scoreBackgroundUIColor), and its two later rows are skipped.
        QStringList distinct;
        // The set gives a quick membership test while the list keeps the order; the list alone
        // would need a linear search for every name.
        QSet<QString> seen;
        for (const QString& name : used) {
            // Matching is exact and case-sensitive: the two "normalText" rows share one entry, but
            // names differing only in case would each be kept.
            if (!seen.contains(name)) {
                seen.insert(name);
                // Names are appended only on first sight, so the list follows row order, then
                // group order; moving a row can move its name in the list.
                distinct.append(name);
            }
        }
        return distinct;
    }();
    return names;
}

// A fresh vector on each call, with the colours resolved at call time; it always holds three
// entries, one per group name, each whatever cgcolorByName returns for that name.
std::vector<QColor> QRVAppColors::cadenceGroupColor() const
{
// Reads the same group table that themeColorNames uses, so the names listed and the colours
// returned stay in step; the trailing comma after the last entry is allowed in a braced list.
#define QRV_GROUP_COLOR(themeName) graphicsColor(QStringLiteral(themeName)),
    return {QRV_CADENCE_GROUP(QRV_GROUP_COLOR)};
#undef QRV_GROUP_COLOR
}

// Every G getter and the cadence group come through here, so this is the single place where the
// stored-form lookup is chosen.
QColor QRVAppColors::graphicsColor(const QString& themeColorName) const
{
    // mColor is taken from QRVColor::sharedQRVColor() when the object is made, so every getter of
    // every call reads the same colour source.
    return mColor->cgcolorByName(themeColorName);
}

// The counterpart for V rows, returning the opaque view colour named in the table's key.
QColor QRVAppColors::viewColor(const QString& themeColorName) const
{
    // Each call asks the shared QRVColor afresh; the result is not kept here.
    return mColor->UIColorByName(themeColorName);
}
