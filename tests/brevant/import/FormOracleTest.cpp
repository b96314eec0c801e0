// Random forms played by an outside program: tools/formoracle/form_oracle.py
// wrote a thousand random forms (repeats of 2 to 4 passes, endings, segno,
// coda, To Coda, D.S. and D.C. al Coda and al Fine, Fine inside and outside
// endings, jumps at the end of a bar or at the start of the next) as
// MusicXML, had MuseScore 3 play them and kept its bar orders in
// tests/fixtures/forms/musescore_orders.txt. Here the same MusicXML goes
// through our import and form unrolling: every form plays as MuseScore plays
// it, or the difference is one of the conventions the README names.
#include "Brevant/input/QRVMusicXmlParser.h"
#include "Brevant/input/QRVTextStaff.h"
#include "Brevant/songs/QRVForm.h"
#include "Brevant/songs/QRVFormElement.h"
#include "MusicXmlScore.h"

#include <QFile>
#include <map>
#include <set>

#include <gtest/gtest.h>

namespace {

using Bars = std::vector<QStringList>;
using Order = std::vector<qint64>;

Bars barsOf(const QString& form)
{
    Bars bars;
    for (const QString& bar : form.split(QLatin1Char('|')))
        bars.push_back(bar.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    return bars;
}

bool has(const QStringList& marks, const char* prefix)
{
    return std::any_of(marks.begin(), marks.end(), [&](const QString& m) { return m.startsWith(QLatin1String(prefix)); });
}

QString direction(const QString& type, const QString& sound)
{
    return QStringLiteral("<direction placement=\"above\"><direction-type>%1</direction-type><sound %2/></direction>")
        .arg(type, sound);
}

QString words(const QString& text, const QString& sound)
{
    return direction(QStringLiteral("<words>%1</words>").arg(text), sound);
}

QString jump(const QString& mark)
{
    static const QMap<QString, QString> texts{{"DSC", "D.S. al Coda"}, {"DSF", "D.S. al Fine"},
                                              {"DCC", "D.C. al Coda"}, {"DCF", "D.C. al Fine"}};
    return words(texts.value(mark), mark.startsWith(QLatin1String("DC")) ? QStringLiteral("dacapo=\"yes\"")
                                                                         : QStringLiteral("dalsegno=\"s\""));
}

// The MusicXML of a form as the oracle writes it: one bar a written bar,
// each with a C major chord symbol over one whole note of its own pitch.
QByteArray musicXml(const Bars& bars)
{
    const size_t n = bars.size();
    // Where every ending bracket stops: at the end repeat that closes it, or
    // after its own bar when none does.
    std::map<size_t, std::pair<QString, QString>> stops;
    for (size_t i = 0; i < n; ++i) {
        for (const QString& m : bars[i]) {
            if (!m.startsWith(QLatin1Char('e')))
                continue;
            size_t j = i;
            while (j < n && !has(bars[j], "]")) {
                if (j > i && (has(bars[j], "e") || bars[j].contains(QStringLiteral("["))))
                    break;
                ++j;
            }
            if (j < n && has(bars[j], "]") && (j == i || !bars[j].contains(QStringLiteral("["))))
                stops[j] = {m.mid(1), QStringLiteral("stop")};
            else
                stops[i] = {m.mid(1), QStringLiteral("discontinue")};
        }
    }
    static const char* steps[] = {"C", "C", "D", "D", "E", "F", "F", "G", "G", "A", "A", "B"};
    QString text;
    for (size_t i = 0; i < n; ++i) {
        const QStringList& marks = bars[i];
        QString content;
        QString left;
        if (marks.contains(QStringLiteral("[")))
            left += QStringLiteral("<repeat direction=\"forward\"/>");
        for (const QString& m : marks)
            if (m.startsWith(QLatin1Char('e')))
                left += QStringLiteral("<ending number=\"%1\" type=\"start\"/>").arg(m.mid(1));
        if (!left.isEmpty())
            content += QStringLiteral("<barline location=\"left\">%1</barline>").arg(left);
        if (i == 0)
            content += mxl::attributes();
        if (marks.contains(QStringLiteral("S")))
            content += direction(QStringLiteral("<segno/>"), QStringLiteral("segno=\"s%1\"").arg(i));
        if (marks.contains(QStringLiteral("C")))
            content += direction(QStringLiteral("<coda/>"), QStringLiteral("coda=\"c%1\"").arg(i));
        if (i > 0)
            for (const QString& m : bars[i - 1])
                if (m.startsWith(QLatin1Char('<')))
                    content += jump(m.mid(1));
        const int pitch = 48 + int(i);
        content += mxl::harmony(QStringLiteral("C"), QStringLiteral("major"));
        content += QStringLiteral("<note><pitch><step>%1</step>%2<octave>%3</octave></pitch><duration>4</duration>"
                                  "<type>whole</type></note>")
                       .arg(QLatin1String(steps[pitch % 12]),
                            QString(steps[pitch % 12]) == steps[(pitch + 11) % 12] ? QStringLiteral("<alter>1</alter>")
                                                                                   : QString())
                       .arg(pitch / 12 - 1);
        if (marks.contains(QStringLiteral("T")))
            content += words(QStringLiteral("To Coda"), QStringLiteral("tocoda=\"c\""));
        if (marks.contains(QStringLiteral("F")))
            content += words(QStringLiteral("Fine"), QStringLiteral("fine=\"yes\""));
        for (const QString& m : marks)
            if (m.startsWith(QLatin1String("DS")) || m.startsWith(QLatin1String("DC")))
                content += jump(m);
        QString right;
        if (stops.count(i))
            right += QStringLiteral("<ending number=\"%1\" type=\"%2\"/>").arg(stops[i].first, stops[i].second);
        for (const QString& m : marks)
            if (m.startsWith(QLatin1Char(']')))
                right += QStringLiteral("<repeat direction=\"backward\" times=\"%1\"/>").arg(m.mid(1));
        if (!right.isEmpty())
            content += QStringLiteral("<barline location=\"right\">%1</barline>").arg(right);
        text += mxl::bar(int(i) + 1, content);
    }
    return mxl::score(text);
}

// Our bar order for the form; empty when it cannot be played.
Order ourOrder(const Bars& bars, bool repeatAgainOnSegno)
{
    auto& parser = QRVMusicXmlParser::shared();
    const auto chart = parser.parseData(musicXml(bars));
    if (!chart)
        return {};
    const QRVTextStaff staff(chart->texto, chart->beatsPerMeasure);
    const auto form = staff.buildForm();
    form->resetRepeatState(false);
    form->unroll(repeatAgainOnSegno, 1);
    return form->formHasAnError ? Order{} : form->barIndexArray;
}

struct OracleForm {
    QString text;
    Order musescore;
};

std::vector<OracleForm> oracleForms()
{
    QFile file(QStringLiteral(BREVANT_TEST_FIXTURES "/forms/musescore_orders.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    std::vector<OracleForm> forms;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (line.startsWith(QLatin1Char('#')) || fields.size() != 2)
            continue;
        OracleForm form{fields[0], {}};
        for (const QString& bar : fields[1].split(QLatin1Char(' '), Qt::SkipEmptyParts))
            form.musescore.push_back(bar.toLongLong());
        forms.push_back(form);
    }
    return forms;
}

std::string text(const Order& order)
{
    std::string out;
    for (const qint64 b : order)
        out += std::to_string(b) + " ";
    return out;
}

// The bars of repeated passages (a start repeat, or the form's start, to the
// end repeat that closes it) and of endings.
std::set<size_t> repeatedBars(const Bars& bars)
{
    std::set<size_t> inside;
    size_t start = 0;
    for (size_t i = 0; i < bars.size(); ++i) {
        if (bars[i].contains(QStringLiteral("[")))
            start = i;
        if (has(bars[i], "e"))
            inside.insert(i);
        if (has(bars[i], "]")) {
            for (size_t k = start; k <= i; ++k)
                inside.insert(k);
            // A chained ending goes back to the same start.
            if (!(i + 1 < bars.size() && has(bars[i + 1], "e")))
                start = i + 1;
        }
    }
    return inside;
}

// The convention of ours (README, "How a form is played") that explains a
// difference from MuseScore's order; empty when none does.
QString convention(const Bars& bars, const Order& theirs)
{
    for (size_t i = 0; i + 1 < bars.size(); ++i)
        if (has(bars[i], "<") && bars[i + 1].contains(QStringLiteral("C")))
            return QStringLiteral("a jump on the coda's left barline is taken at the end of the bar before");
    size_t segno = 0;
    while (segno < bars.size() && !bars[segno].contains(QStringLiteral("S")))
        ++segno;
    if (segno == bars.size())
        segno = 0;
    if (ourOrder(bars, false) == theirs || has(bars[segno], "]"))
        return QStringLiteral("the repeats after a D.S. or D.C. are played again");
    const std::set<size_t> repeated = repeatedBars(bars);
    for (size_t i = 0; i < bars.size(); ++i)
        if ((bars[i].contains(QStringLiteral("F")) || bars[i].contains(QStringLiteral("T"))) && repeated.count(i))
            return QStringLiteral("after the jump a Fine or To Coda in a repeated passage or an ending is taken "
                                  "where it stands");
    size_t fine = 0;
    while (fine < bars.size() && !bars[fine].contains(QStringLiteral("F")))
        ++fine;
    bool alFine = false;
    for (const QStringList& marks : bars)
        for (const QString& m : marks)
            alFine = alFine || m.endsWith(QLatin1String("SF")) || m.endsWith(QLatin1String("CF"));
    for (size_t i = segno; alFine && i < fine && i < bars.size(); ++i)
        if (has(bars[i], "e"))
            return QStringLiteral("after the jump the last ending of a repeat before the Fine is played on to the "
                                  "Fine");
    return QString();
}

TEST(FormOracle, RandomFormsPlayAsMuseScorePlaysThemOrByANamedConvention)
{
    const std::vector<OracleForm> forms = oracleForms();
    ASSERT_GE(forms.size(), 1000u);
    size_t agreeing = 0;
    std::map<QString, size_t> byConvention;
    for (const OracleForm& form : forms) {
        SCOPED_TRACE(form.text.toStdString());
        const Bars bars = barsOf(form.text);
        const Order ours = ourOrder(bars, true);
        // Every form is played through: the oracle's forms all end.
        EXPECT_FALSE(ours.empty());
        EXPECT_FALSE(form.musescore.empty());
        if (ours == form.musescore) {
            ++agreeing;
            continue;
        }
        const QString why = convention(bars, form.musescore);
        EXPECT_FALSE(why.isEmpty()) << "MuseScore: " << text(form.musescore) << "\nours:      " << text(ours);
        ++byConvention[why];
    }
    // Most forms agree outright; each convention explains only a part.
    EXPECT_GT(agreeing, forms.size() * 3 / 4);
    for (const auto& [why, count] : byConvention)
        EXPECT_LT(count, forms.size() / 10) << why.toStdString();
}

TEST(FormOracle, TheOraclesMusicXmlReadsBackItsMarks)
{
    // The writer above and the import agree on what a form holds: a form
    // with every kind of mark reads back into the chart's marks.
    auto& parser = QRVMusicXmlParser::shared();
    const auto chart =
        parser.parseData(musicXml(barsOf(QStringLiteral("[ S|-|e1 ]3|e2 ]3|e3 T|- DSC|C|-"))));
    ASSERT_TRUE(chart.has_value());
    const QRVTextStaff staff(chart->texto, chart->beatsPerMeasure);
    const auto form = staff.buildForm();
    ASSERT_EQ(form->list.size(), 8u);
    EXPECT_TRUE(form->list[0]->hasStartRepeatLeft);
    EXPECT_TRUE(form->list[0]->hasSegnoLeft);
    EXPECT_TRUE(form->list[2]->hasFirstEndingLeft);
    EXPECT_TRUE(form->list[3]->hasFirstEndingLeft);
    EXPECT_EQ(form->list[2]->endRepeatCount, 1);
    EXPECT_EQ(form->list[3]->endRepeatCount, 1);
    EXPECT_TRUE(form->list[4]->hasToCodaRight);
    EXPECT_TRUE(form->list[5]->hasDSalCodaRight);
    EXPECT_TRUE(form->list[6]->hasCodaLeft);
    form->resetRepeatState(false);
    form->unroll(true, 1);
    EXPECT_EQ(form->barIndexArray, (Order{0, 1, 2, 0, 1, 3, 0, 1, 4, 5, 0, 1, 4, 6, 7}));
}

} // namespace
