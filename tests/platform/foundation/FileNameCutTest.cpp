// File names are cut by bytes of UTF-8 between whole characters.
#include "Platform/foundation/FileManager.h"

#include <QRandomGenerator>
#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Characters as readers see them (grapheme clusters), none of which joins
// the one before or after it.
const QStringList kCharacters = {
    QStringLiteral("a"),        QStringLiteral("e\u0301"),  QStringLiteral("n\u0303\u0323"),
    QStringLiteral("漢"),       QStringLiteral("字"),       QStringLiteral("한"),
    QStringLiteral("ع"),        QStringLiteral("ש"),        QStringLiteral("नि"),
    QStringLiteral("ก"),        QStringLiteral("Ω"),        QStringLiteral("𝄞"),
    QStringLiteral("👍🏽"),     QStringLiteral("👨‍👩‍👧"), QStringLiteral("🇯🇵"),
    QStringLiteral("🏳️‍🌈"), QStringLiteral(" "),        QStringLiteral("-"),
};

// The comparison is made per grapheme cluster rather than per code point, so a cut may never split
// a combining sequence, an emoji with a modifier or joiner, or a flag pair, even where a shorter
// prefix of its code units would still fit the byte budget.
TEST(FileNameCut, KeepsTheMostWholeCharactersThatFitInTheBytes)
{
    // The fixed seed makes every run draw the same 3000 texts, so a failing round can be
    // reproduced from the printed text and byte limit.
    QRandomGenerator random(63);
    for (int round = 0; round < 3000; ++round) {
        std::vector<QString> characters;
        QString text;
        // bounded's upper end is exclusive, so texts hold 0 to 89 clusters; the empty text is
        // among them.
        const int count = random.bounded(0, 90);
        for (int i = 0; i < count; ++i) {
            characters.push_back(kCharacters[random.bounded(int(kCharacters.size()))]);
            text += characters.back();
        }
        // Limits run from 0 to 299 bytes; a limit of 0 must give the empty text, and most long
        // texts exceed 299 bytes, so cuts are frequent.
        const qsizetype maxBytes = random.bounded(0, 300);
        // Counted here from the characters the text was made of.
        QString expected;
        qsizetype bytes = 0;
        // Whole clusters are added until the running UTF-8 size passes the limit; with clusters
        // "a", "漢", "漢" and maxBytes 5 the sizes run 1, 4, 7, so the expected text is "a漢".
        for (const QString& character : characters) {
            bytes += character.toUtf8().size();
            if (bytes > maxBytes)
                break;
            expected += character;
        }
        const QString cut = plat::FileManager::cutToBytes(text, maxBytes);
        ASSERT_EQ(cut.toStdString(), expected.toStdString()) << text.toStdString() << " in " << maxBytes << " bytes";
        // The byte bound is checked on its own as well, so a result that matches the expected text
        // but somehow grows on re-encoding still fails.
        ASSERT_LE(cut.toUtf8().size(), maxBytes);
    }
}

TEST(FileNameCut, TextThatFitsIsKeptWhole)
{
    // 255 ASCII characters and 85 three-byte characters both come to exactly 255 bytes of UTF-8.
    const QString cases[] = {QString(), QStringLiteral("Blue Bossa"), QString(255, QLatin1Char('x')),
                             QStringLiteral("漢").repeated(85)};
    for (const QString& text : cases)
        EXPECT_EQ(plat::FileManager::cutToBytes(text, plat::FileManager::kMaxFileNameBytes), text);
    // 86 three-byte characters make 258 bytes, three over 255, so exactly one whole character is
    // dropped.
    EXPECT_EQ(plat::FileManager::cutToBytes(QStringLiteral("漢").repeated(86), 255), QStringLiteral("漢").repeated(85));
}

} // namespace
