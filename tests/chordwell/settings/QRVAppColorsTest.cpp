/*
 * Checks that each colour getter of QRVAppColors reads its named entry from the current theme of
 * the shared QRVColor service. It also checks that the published name list matches exactly the
 * names those getters read, and that reads follow theme switches and colour edits with no refresh
 * step. A probe theme gives each name its own distinct colour, so a getter reading the wrong name
 * fails its comparison. View colours are expected with alpha forced to 1. A name missing from a
 * theme reads as opaque black, which is why the last test demands that the delivered themes define
 * every name the code looks up.
 */
#include "Chordwell/settings/QRVAppColors.h"
#include "Chordwell/settings/QRVColor.h"
#include "Chordwell/settings/QRVColorThemes.h"
#include "common/FreshColourService.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

using Member = QColor (QRVAppColors::*)() const;

// Each row is one getter. The row holds its text for failure messages, a pointer to the const
// getter, the theme dictionary key it must read, and whether its result loses alpha.
struct Row {
    const char* member;
    Member read;
    const char* themeName;
    // When this is true, the expected colour's alpha is forced to 1 before comparing.
    bool opaqueViewColor;
};

// Every colour member with the theme colour name it must read, as the drawing
// code relies on them.
#define SAME(m)                                                                                                        \
    {                                                                                                                  \
#m, &QRVAppColors::m, #m, false                                                                                \
    }
// SAME stringizes the member, so its text doubles as the theme name. NAMED gives the theme name
// separately, as when mapMenuBackgroundCGColor reads "mapMenuBackground".
#define NAMED(m, n)                                                                                                    \
    {                                                                                                                  \
#m, &QRVAppColors::m, n, false                                                                                 \
    }
// VIEW works like NAMED but also marks the getter as one whose colour comes back opaque.
#define VIEW(m, n)                                                                                                     \
    {                                                                                                                  \
#m, &QRVAppColors::m, n, true                                                                                  \
    }
// Several getters share a theme name; scoreBackground, for example, is read by three of them. So
// the 91 rows carry only 81 distinct names, and both counts are asserted below.
const Row kRows[] = {
    NAMED(mapContainerBackgroundCGColor, "mapContainerBackground"),
    VIEW(mapContainerBackgroundNSColor, "mapContainerBackground"),
    NAMED(mapMenuBackgroundCGColor, "mapMenuBackground"),
    NAMED(mapMenuInversionsButtonsCGColor, "mapMenuInversionsButtons"),
    NAMED(mapMenuInversionsLocksCGColor, "mapMenuInversionsLocks"),
    SAME(mapMenuButtons),
    SAME(structureAFill),
    SAME(structureAStroke),
    SAME(normalText),
    SAME(lSAccInStCGColor),
    SAME(lSAccOutStCGColor),
    SAME(slashSelected),
    SAME(slashPlaying),
    VIEW(slashPlayingUIColor, "slashPlaying"),
    VIEW(scoreBackgroundUIColor, "scoreBackground"),
    NAMED(scoreBackgroundCGColor, "scoreBackground"),
    SAME(scoreBackground),
    NAMED(normalNoteStaffCGColor, "normalNoteStaff"),
    SAME(normalNoteStaff),
    VIEW(normalNoteStaffUIColor, "normalNoteStaff"),
    SAME(highlightedStaffNoteCGColor),
    SAME(appChromaticStaffNoteCGColor),
    SAME(firstInPattern),
    SAME(appDegreeStaffNoteCGColor),
    SAME(appRootStaffNoteCGColor),
    SAME(lateNoteStaff),
    SAME(earlyNoteStaff),
    SAME(missedNoteStaff),
    SAME(perfectNoteStaff),
    NAMED(wobblyNoteStaffStaffCGColor, "wobblyNoteStaffStaff"),
    NAMED(flatNoteStaffCGColor, "flatNoteStaff"),
    SAME(hitRhythmNoteStaff),
    NAMED(sharpNoteStaffCGColor, "sharpNoteStaff"),
    SAME(progressionImported),
    SAME(progressionNotImported),
    SAME(splitViewDivider),
    SAME(KnormalWhiteCGColor),
    SAME(normalBackground),
    SAME(KnormalBlackCGColor),
    SAME(KselectedWhiteCGColor),
    SAME(KselectedBlackCGColor),
    SAME(KplayingCGColor),
    SAME(KtensionWhiteCGColor),
    SAME(KtensionBlackCGColor),
    SAME(KavoidWhiteCGColor),
    SAME(KavoidBlackCGColor),
    SAME(KrootCGColor),
    SAME(GrootCGColor),
    SAME(GnormalCGColor),
    SAME(GdotPlayingCGColor),
    SAME(GtensionCGColor),
    SAME(boardCGColor),
    SAME(guitarStringsCGColor),
    SAME(fretboardDotsCGColor),
    SAME(fretsCGColor),
    NAMED(guitarBackgroundCGColor, "guitarBackground"),
    NAMED(twofivefuncCGColor, "twofivefunc"),
    NAMED(functionSpriteCGColor, "functionSprite"),
    VIEW(functionSpriteUIColor, "functionSprite"),
    SAME(directModulationPath),
    SAME(pivotModulationPath),
    VIEW(directModulationPathUIColor, "directModulationPath"),
    VIEW(pivotModulationPathUIColor, "pivotModulationPath"),
    SAME(invtwofivefunc),
    SAME(subtwofivefunc),
    SAME(invsubtwofivefunc),
    SAME(highlightfunc),
    SAME(targetfunc),
    SAME(normalfunc),
    NAMED(disabledfunc, "disablednormalfunc"),
    NAMED(disabledinvfunc, "disabledinvnormalfunc"),
    SAME(invnormalfunc),
    NAMED(cadenceStrongColor, "cadenceStrong"),
    NAMED(cadenceWeakColor, "cadenceWeak"),
    NAMED(cadenceWeakestColor, "cadenceWeakest"),
    NAMED(cadenceColor, "cadence"),
    NAMED(normalTextCGColor, "normalText"),
    NAMED(intervalsTextCGColor, "intervalsText"),
    NAMED(highlightedTextCGColor, "highlightedText"),
    SAME(categorySong),
    SAME(categoryJazzPractice),
    SAME(categoryTraditionalHarmony),
    SAME(categoryJazzTheory),
    SAME(sourceHeaderText),
    SAME(sourceCardBackground),
    SAME(stHeaderText),
    SAME(unnamedHeaderText),
    SAME(unnamedHeaderBackground),
    SAME(sourceStructureHeader),
    SAME(modeStHeaderBackground),
    SAME(headerBackground),
};
#undef SAME
#undef NAMED
#undef VIEW

// Names the staff view, its notes and the performance report look up.
const char* const kNotationNames[] = {
    "normalNoteStaff",
    "scoreBackground",
    "highlightedStaffNoteCGColor",
    "missedNoteStaff",
    "perfectNoteStaff",
    "earlyNoteStaff",
    "lateNoteStaff",
    "sharpNoteStaff",
    "flatNoteStaff",
    "wobblyNoteStaffStaff",
    "hitRhythmNoteStaff",
    "firstInPattern",
    "appChromaticStaffNoteCGColor",
    "appDegreeStaffNoteCGColor",
    "appRootStaffNoteCGColor",
    "normalText",
    "highlightedText",
    "intervalsText",
    "cadence",
    "cadenceStrong",
    "cadenceWeakest",
};

// QColor keeps 16-bit channels, so colours built from floats come back only near the given values,
// which is why a 1e-4 tolerance is used. The getter's name is attached to each failure.
void expectColor(const QColor& c, const QColor& expected, const std::string& what)
{
    EXPECT_NEAR(c.redF(), expected.redF(), 1e-4) << what;
    EXPECT_NEAR(c.greenF(), expected.greenF(), 1e-4) << what;
    EXPECT_NEAR(c.blueF(), expected.blueF(), 1e-4) << what;
    EXPECT_NEAR(c.alphaF(), expected.alphaF(), 1e-4) << what;
}

// Adds a theme in which every given name has a colour of its own (alpha 0.5)
// and makes it current.
std::shared_ptr<QRVColorTheme> selectProbeTheme(const QStringList& names)
{
    auto theme = std::make_shared<QRVColorTheme>();
    theme->name = QStringLiteral("Probe");
    for (int i = 0; i < names.size(); ++i) {
        // The red channel grows by 1/128 for each name. Name 0 gets 1/128 and name 80 gets 81/128,
        // about 0.633, so with 81 names every red stays below 1 and neighbours differ far more
        // than the 1e-4 tolerance.
        const QColor color = QColor::fromRgbF(float(i + 1) / 128.0f, 0.25f, 0.75f, 0.5f);
        theme->colores.push_back(std::make_shared<QRVColorName>(names[i], color));
        // The entry goes into both the ordered list and the name dictionary, so index lookups and
        // name lookups both find it.
        theme->colorDict.insert(names[i], color);
    }
    auto& themes = QRVColorThemes::sharedColorThemes().colorThemes;
    themes.push_back(theme);
    // The probe theme was just appended, so its index is the new size minus one, and selecting it
    // makes every getter read from it.
    QRVColor::sharedQRVColor().setThemeIndex(qint64(themes.size()) - 1);
    return theme;
}

} // namespace

TEST(QRVAppColors, EveryMemberReadsItsThemeColour)
{
    const testenv::FreshColourService colours;
    QStringList names;
    // This removes duplicate names while keeping the first-seen order, so a name shared by several
    // getters gets one colour and every getter reading it expects that same colour.
    for (const Row& row : kRows)
        if (!names.contains(QString::fromLatin1(row.themeName)))
            names.append(QString::fromLatin1(row.themeName));
    const auto theme = selectProbeTheme(names);
    const QRVAppColors& colors = QRVAppColors::sharedAppColors();

    // This pins the table at 91 rows; adding a getter row means updating this count and the 81
    // distinct names checked in the next test.
    ASSERT_EQ(std::size(kRows), 91u);
    for (const Row& row : kRows) {
        QColor expected = theme->colorDict.value(QString::fromLatin1(row.themeName));
        // View colours are rebuilt from the colour's text and lose its alpha.
        if (row.opaqueViewColor)
            expected.setAlphaF(1.0f);
        // The getter is called through its member pointer on the shared colours object.
        expectColor((colors.*row.read)(), expected, row.member);
    }

    // The cadence groups: strong, then the weakest (not the weak one), then plain.
    const std::vector<QColor> group = colors.cadenceGroupColor();
    // The weak cadence colour is not part of the group, so the group holds exactly three entries.
    ASSERT_EQ(group.size(), 3u);
    expectColor(group[0], theme->colorDict.value("cadenceStrong"), "group 0");
    expectColor(group[1], theme->colorDict.value("cadenceWeakest"), "group 1");
    expectColor(group[2], theme->colorDict.value("cadence"), "group 2");
}

TEST(QRVAppColors, NameListHoldsExactlyTheNamesTheMembersRead)
{
    QSet<QString> read;
    for (const Row& row : kRows)
        read.insert(QString::fromLatin1(row.themeName));
    const QStringList& listed = QRVAppColors::themeColorNames();
    // Comparing as sets ignores order but also drops duplicates, so the size check below is
    // needed. A list holding one name twice would match as a set but have 82 entries.
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()), read);
    EXPECT_EQ(listed.size(), read.size()) << "each name once";
    EXPECT_EQ(read.size(), 81);
}

TEST(QRVAppColors, FollowsTheCurrentThemeWithoutRefresh)
{
    const testenv::FreshColourService colours;
    QRVColor& service = QRVColor::sharedQRVColor();
    const QRVAppColors& colors = QRVAppColors::sharedAppColors();
    const auto& themes = QRVColorThemes::sharedColorThemes().colorThemes;
    // The test needs at least two themes in the shared list to switch between them.
    ASSERT_GE(themes.size(), 2u);

    // Going back to theme 0 after theme 1 shows that reads are not cached from the first
    // selection.
    for (qint64 index : {0, 1, 0}) {
        service.setThemeIndex(index);
        const auto& dict = themes[std::size_t(index)]->colorDict;
        expectColor(colors.scoreBackground(), dict.value("scoreBackground"), "scoreBackground");
        expectColor(colors.scoreBackgroundCGColor(), dict.value("scoreBackground"), "scoreBackgroundCGColor");
        expectColor(colors.KrootCGColor(), dict.value("KrootCGColor"), "KrootCGColor");
    }
    // If the two themes shared this colour, the switching loop above would prove nothing.
    EXPECT_NE(themes[0]->colorDict.value("scoreBackground"), themes[1]->colorDict.value("scoreBackground"));

    // A colour changed in the current theme shows at the next read.
    service.setThemeIndex(1);
    // changeColor edits the current theme, here theme 1, and the getter reads the new value with
    // no reload.
    service.changeColor(QStringLiteral("cadenceWeak"), QColor::fromRgbF(0.1f, 0.2f, 0.3f, 0.5f));
    expectColor(colors.cadenceWeakColor(), QColor::fromRgbF(0.1f, 0.2f, 0.3f, 0.5f), "changed");
}

TEST(QRVAppColors, MissingNameGivesOpaqueBlack)
{
    const testenv::FreshColourService colours;
    // The theme holds "wobblyNoteStaff" but not "wobblyNoteStaffStaff", and a
    // half-transparent score background.
    selectProbeTheme({QStringLiteral("wobblyNoteStaff"), QStringLiteral("scoreBackground")});
    const QRVAppColors& colors = QRVAppColors::sharedAppColors();
    const QColor black = QColor::fromRgbF(0, 0, 0, 1);
    expectColor(colors.wobblyNoteStaffStaffCGColor(), black, "wobbly");
    // This is a view colour whose name the probe theme lacks, and it still comes back as opaque
    // black.
    expectColor(colors.normalNoteStaffUIColor(), black, "view colour of a missing name");
    // The probe theme holds none of the three cadence names, so every group entry is black.
    for (const QColor& c : colors.cadenceGroupColor())
        expectColor(c, black, "cadence group");

    EXPECT_NEAR(colors.scoreBackground().alphaF(), 0.5, 1e-4);
    // The view form keeps the red channel of the half-transparent background but reports alpha 1.
    EXPECT_NEAR(colors.scoreBackgroundUIColor().alphaF(), 1.0, 1e-4);
    EXPECT_NEAR(colors.scoreBackgroundUIColor().redF(), colors.scoreBackground().redF(), 1e-4);
}

// A name missing from a theme silently draws black, so the delivered list must
// define every name in every theme.
TEST(QRVAppColors, DeliveredColorListDefinesEveryNameInEveryTheme)
{
    const testenv::FreshColourService colours;
    const auto& themes = QRVColorThemes::sharedColorThemes().colorThemes;
    // The delivered colour list must hold exactly the two themes, in this order.
    ASSERT_EQ(themes.size(), 2u);
    EXPECT_EQ(themes[0]->name, QStringLiteral("Normal"));
    EXPECT_EQ(themes[1]->name, QStringLiteral("Stage"));

    // The wanted names are the getters' names plus the names other drawing code looks up, joined
    // without duplicates.
    QStringList wanted = QRVAppColors::themeColorNames();
    for (const char* name : kNotationNames)
        if (!wanted.contains(QString::fromLatin1(name)))
            wanted.append(QString::fromLatin1(name));
    for (const auto& theme : themes) {
        for (const QString& name : wanted) {
            EXPECT_TRUE(theme->colorDict.contains(name))
                << theme->name.toStdString() << " lacks " << name.toStdString();
            // Each name must also be in the ordered list, not only the dictionary, since
            // indexInColores searches the list.
            EXPECT_GE(theme->indexInColores(name), 0);
        }
    }
}
