// The words of every text the program shows to teach (the help topics, the
// help tips and the what's-new pages) are English words or the program's own
// terms, and the gestures they name are the ones a desktop user makes: a
// click, a press held, a drag or a key, never a tap or a swipe. The English
// words come from the system's word list (the wamerican package); the
// program's terms are committed beside the test fixtures.
#include "Brevant/controls/ui/QRVHelpTipsMaster.h"
#include "Brevant/shell/QRVHelpMaster.h"
#include "Brevant/shell/ui/pageData.h"
#include "brevant/shell/ui/FreshProgramState.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

const char* const kWordList = "/usr/share/dict/american-english";

QSet<QString> readWords(const QString& path)
{
    QSet<QString> words;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return words;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            words.insert(line.toLower());
    }
    return words;
}

struct Text {
    QString source;
    QString words;
};

std::vector<Text> shownTexts()
{
    std::vector<Text> texts;
    for (const QRVHelpTopic& topic : QRVHelpMaster::sharedHelpMaster().helpTopicsArray)
        texts.push_back({QStringLiteral("help topic \"%1\"").arg(topic.titulo), topic.titulo + QLatin1Char(' ') +
                                                                                   topic.texto});
    for (const auto& [id, tip] : QRVHelpTipsMaster::tipTable())
        texts.push_back({QStringLiteral("help tip %1").arg(id), tip});
    for (const pageData& page : pageList(0))
        texts.push_back({QStringLiteral("what's-new page \"%1\"").arg(page.titulo),
                         page.formattedTitulo() + QLatin1Char(' ') + page.formattedDesc()});
    return texts;
}

// The words of a text: letters with inner apostrophes; a possessive "'s"
// and version numbers left out.
QStringList wordsOf(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]+(?:'[A-Za-z]+)*"));
    QStringList words;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        QString w = it.next().captured(0).toLower();
        if (w.endsWith(QStringLiteral("'s")))
            w.chop(2);
        words << w;
    }
    return words;
}

class Wording : public ::testing::Test {
protected:
    shelltest::FreshProgramState fresh;
};

TEST_F(Wording, EveryWordIsEnglishOrTheProgramsOwn)
{
    QSet<QString> known = readWords(QString::fromLatin1(kWordList));
    ASSERT_GT(known.size(), 50000) << kWordList << " is missing: scripts/setup.sh installs it (wamerican)";
    known.unite(readWords(QStringLiteral(BREVANT_TEST_FIXTURES "/words/program-terms.txt")));
    const std::vector<Text> texts = shownTexts();
    ASSERT_GT(texts.size(), 50u);
    for (const Text& text : texts)
        for (const QString& w : wordsOf(text.words))
            EXPECT_TRUE(known.contains(w)) << "\"" << w.toStdString() << "\" in " << text.source.toStdString();
}

TEST_F(Wording, GesturesAndControlsNamedAreOnesTheProgramHas)
{
    // Touch gestures a mouse does not make, and controls the program no
    // longer has.
    const QStringList gone = {QStringLiteral("tap"),      QStringLiteral("taps"),  QStringLiteral("tapping"),
                              QStringLiteral("tapped"),   QStringLiteral("swipe"), QStringLiteral("pinch"),
                              QStringLiteral("analyzer"), QStringLiteral("ipad"),  QStringLiteral("iphone")};
    for (const Text& text : shownTexts())
        for (const QString& w : wordsOf(text.words))
            EXPECT_FALSE(gone.contains(w)) << "\"" << w.toStdString() << "\" in " << text.source.toStdString();
}

// The word splitter the checks rest on.
TEST(WordingWords, SplitsWordsAndDropsPossessives)
{
    EXPECT_EQ(wordsOf(QStringLiteral("The map's chords: Dm7, don't tap! v2.1")),
              (QStringList{"the", "map", "chords", "dm", "don't", "tap", "v"}));
}

} // namespace
