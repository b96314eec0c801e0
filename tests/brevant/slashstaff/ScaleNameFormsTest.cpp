// The forms of a scale name, from the usual abbreviation down to initials:
// worked examples, and over every scale name of the chord catalogue that
// each form is no longer than the one before and keeps the alterations.
#include "Brevant/slashstaff/QRVScaleNameForms.h"
#include "Chordwell/pitch/QRVMusicMaster.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const QRVMusicMaster& mm()
{
    return *QRVMusicMaster::sharedMusicMaster();
}

// The scale names of the shipped chord catalogue.
QStringList catalogueScaleNames()
{
    QFile file(QStringLiteral(BREVANT_SOURCE_DIR "/Brevant/resources/chordSymbols.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> names;
    static const QRegularExpression scale(QStringLiteral("<scaleName>([^<]+)</scaleName>"));
    for (auto it = scale.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext();)
        names.insert(it.next().captured(1));
    QStringList out(names.begin(), names.end());
    out.sort();
    return out;
}

// The alterations a name carries, read independently of the forms: runs of
// an optional b, # or n (or bb) and digits, as they stand in the strong
// abbreviation (which turns "n13" into "13").
QStringList alterationsOf(const QString& text)
{
    static const QRegularExpression alteration(QStringLiteral("(bb|b|#)?\\d+"));
    QStringList out;
    for (auto it = alteration.globalMatch(text); it.hasNext();)
        out << it.next().captured(0);
    return out;
}

TEST(ScaleNameForms, WorkedExamples)
{
    struct Case {
        const char* name;
        const char* forms[4];
    };
    const Case cases[] = {
        {"Whole-Half Diminished", {"Whole-Half Dim.", "Whole-Half Dim", "WH Dim", "WHD"}},
        {"Suspended Pentatonic", {"Suspended Pentatonic", "Suspended Pentatonic", "Sus Pen", "SP"}},
        {"Lydian Augmented #2", {"Lydian Aug #2", "Lyd Aug #2", "Lyd Aug #2", "LA#2"}},
        {"Mixolydian b9 b13", {"Mixo.b9b13", "Mixb9b13", "Mixb9b13", "Mb9b13"}},
        {"Ionian", {"Ionian", "Ion", "Ion", "I"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int level = QRVScaleNameForms::longest; level <= QRVScaleNameForms::shortest; ++level)
            EXPECT_EQ(QRVScaleNameForms::form(mm(), QString::fromLatin1(c.name), level).trimmed().toStdString(),
                      c.forms[level])
                << "form " << level;
        // Out of range: the nearest form.
        EXPECT_EQ(QRVScaleNameForms::form(mm(), QString::fromLatin1(c.name), 9).trimmed().toStdString(), c.forms[3]);
        EXPECT_EQ(QRVScaleNameForms::form(mm(), QString::fromLatin1(c.name), -2).trimmed().toStdString(), c.forms[0]);
    }
}

TEST(ScaleNameForms, EveryCatalogueNameShrinksFormByFormAndKeepsItsAlterations)
{
    const QStringList names = catalogueScaleNames();
    ASSERT_GT(names.size(), 30);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString strong = mm().abbreviateName(name, true);
        EXPECT_EQ(QRVScaleNameForms::form(mm(), name, 0), mm().abbreviateName(name, false));
        EXPECT_EQ(QRVScaleNameForms::form(mm(), name, 1), strong);
        qsizetype previous = QRVScaleNameForms::form(mm(), name, 0).trimmed().size();
        const QStringList alterations = alterationsOf(strong);
        for (int level = 1; level <= QRVScaleNameForms::shortest; ++level) {
            const QString form = QRVScaleNameForms::form(mm(), name, level).trimmed();
            EXPECT_FALSE(form.isEmpty()) << "form " << level;
            EXPECT_LE(form.size(), previous) << "form " << level << " \"" << form.toStdString() << "\"";
            previous = form.size();
            EXPECT_EQ(alterationsOf(form), alterations) << "form " << level << " \"" << form.toStdString() << "\"";
        }
        // The shortest: one letter a word of the strong form, its
        // alterations whole.
        const QString strongWords = QString(strong).remove(QRegularExpression(QStringLiteral("(bb|b|#)?\\d+")));
        const qsizetype words = strongWords.split(QRegularExpression(QStringLiteral("[\\s-]+")), Qt::SkipEmptyParts).size();
        EXPECT_LE(QRVScaleNameForms::form(mm(), name, QRVScaleNameForms::shortest).size(),
                  words + alterations.join(QString()).size());
    }
}

} // namespace
