// The words text recognition found on a printed chord chart, one word a line
// of the input, laid out eight to a printed line, turned into a chart as the
// scanner turns them; the chart is then read as the chart input reads what
// the scanner hands over.
#include "FuzzEnvironment.h"

#include "Brevant/input/QRVChartReader.h"
#include "Brevant/input/QRVTextStaff.h"

#include <QStringDecoder>

namespace {
// Far more than a page holds.
constexpr int kMaxWords = 2000;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::setUp();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(fuzzenv::bytes(data, size));
    const QStringList lines = text.split(QLatin1Char('\n'));
    std::vector<QRVChartReader::Word> words;
    for (int i = 0; i < lines.size() && i < kMaxWords; ++i)
        words.push_back({lines[i], QRect(60 * (i % 8), 100 + 50 * (i / 8), 50, 30)});
    for (QRVChartReader::Word& word : words)
        QRVChartReader::chordOf(word.text);
    QStringList notRead;
    const int slotsPerBar = size > 0 && (data[0] & 1) ? 3 : 4;
    const QString chart = QRVChartReader::chartText(words, slotsPerBar, &notRead);
    if (!chart.isEmpty()) {
        QRVTextStaff staff(chart, slotsPerBar);
        staff.decodedText();
    }
    return 0;
}
