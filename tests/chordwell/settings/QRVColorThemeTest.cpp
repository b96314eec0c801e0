/*
 * Tests QRVColorTheme. It checks the static component text, lookups that take the first list entry
 * of a name, edits that change that entry together with the dictionary, and the XML block a theme
 * writes.
 */
#include "Chordwell/settings/QRVColorTheme.h"

#include <gtest/gtest.h>

TEST(QRVColorTheme, ComponentTextsAreThreeShortestDecimals)
{
    // Each component uses its shortest decimal with at most three places and always a digit after
    // the point; an invalid QColor writes zeros.
    const std::pair<QColor, QString> cases[] = {
        {QColor::fromRgbF(1, 0.25f, 0), "1.0,0.25,0.0"},
        {QColor::fromRgbF(0.227f, 0.651f, 0.448f), "0.227,0.651,0.448"},
        {QColor::fromRgbF(0.945f, 0.373f, 0.046f, 0.3f), "0.945,0.373,0.046"}, // alpha never written
        {QColor::fromRgbF(0.5f, 0.5f, 0.5f), "0.5,0.5,0.5"},
        {QColor::fromHsvF(0, 1, 1), "1.0,0.0,0.0"},
        {QColor(), "0.0,0.0,0.0"},
    };
    for (const auto& [color, text] : cases)
        EXPECT_EQ(QRVColorTheme::getCGColorComponentsAsString(color), text) << text.toStdString();
}

TEST(QRVColorTheme, LookupsUseTheFirstEntryOfAName)
{
    QRVColorTheme theme;
    EXPECT_EQ(theme.indexInColores("textCGColor"), -1);
    EXPECT_EQ(theme.colorName("textCGColor"), nullptr);
    // Editing a name the theme lacks adds nothing to the list or the dictionary.
    theme.changeColor("textCGColor", Qt::red);
    EXPECT_TRUE(theme.colores.empty());
    EXPECT_TRUE(theme.colorDict.isEmpty());

    theme.colores.push_back(std::make_shared<QRVColorName>("board", QColor(Qt::white)));
    theme.colores.push_back(std::make_shared<QRVColorName>("text", QColor(Qt::black)));
    theme.colores.push_back(std::make_shared<QRVColorName>("text", QColor(Qt::blue)));
    theme.colorDict.insert("board", Qt::white);
    theme.colorDict.insert("text", Qt::blue);
    EXPECT_EQ(theme.indexInColores("text"), 1);
    // Names match by exact case, and with duplicates the first position, 1, is returned.
    EXPECT_EQ(theme.indexInColores("Text"), -1);
    // The dictionary holds blue for "text", but colorName returns the first list entry, which is
    // black.
    EXPECT_EQ(theme.colorName("text")->color, QColor(Qt::black));

    // Only the first "text" entry and the dictionary change; the later duplicate keeps blue.
    theme.changeColor("text", Qt::green);
    EXPECT_EQ(theme.colores[1]->color, QColor(Qt::green));
    EXPECT_EQ(theme.colores[2]->color, QColor(Qt::blue));
    EXPECT_EQ(theme.colorDict.value("text"), QColor(Qt::green));
}

TEST(QRVColorTheme, ThemeBlockHasOneLinePerColour)
{
    QRVColorTheme theme;
    theme.name = "Night";
    theme.colores.push_back(std::make_shared<QRVColorName>("boardCGColor", QColor::fromRgbF(0.1f, 0.2f, 0.3f)));
    theme.colores.push_back(std::make_shared<QRVColorName>("KrootCGColor", QColor::fromRgbF(1, 1, 1, 0.5f)));
    // The name line comes first, then one line per list entry in list order, with alpha left out.
    EXPECT_EQ(theme.createThemeXml().xmlString,
              QStringLiteral("<theme>\n<name>Night</name>\n<boardCGColor>0.1,0.2,0.3</boardCGColor>\n"
                             "<KrootCGColor>1.0,1.0,1.0</KrootCGColor>\n</theme>\n"));
}
