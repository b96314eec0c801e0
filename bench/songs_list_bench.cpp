// Cost of the song list's filtering over a catalogue of 1,000 songs: the
// whole applyFilters() of the list screen (title order, repeats dropped, the
// filters, the count line and the rows rebuilt), with and without a search
// text, and the filtering alone.
#include "ProgramBench.h"

#include "Brevant/controls/ui/QRVHelpTipsMaster.h"
#include "Brevant/playback/QRVPlayAlongMaster.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "Brevant/songs/QRVProgressionsCatalogue.h"
#include "Brevant/songs/QRVSongListFilter.h"
#include "Brevant/songs/ui/QRVSongListTableViewController.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "Platform/ui/TableView.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The count of headers catalogueOfSongs() makes, both for the shared catalogue and for the filter
// benchmark's own.
constexpr int kSongs = 1000;

// 1,000 headers with titles and composers from small word lists; one title in
// about twenty and a few composers hold "Blue".
QRVProgressionsCatalogue::HeaderList catalogueOfSongs()
{
    // The twenty first words follow i % 20, and the seventeen second words step every twenty
    // songs, (i / 20) % 17. So song 0 is Autumn Song No. 0 and song 21 is Blue Waltz No. 21; the
    // number keeps each title distinct.
    const QStringList first{"Autumn", "Blue",   "Midnight", "Silver", "Quiet",   "Golden", "Early",
                            "Lonely", "Bright", "Summer",   "Winter", "Evening", "Green",  "Restless",
                            "Gentle", "Open",   "Hidden",   "Little", "Morning", "Second"};
    const QStringList second{"Song",  "Waltz", "Blues", "Street", "River",  "Chorale", "Cadence", "Road", "Garden",
                             "Train", "Dance", "Study", "Hymn",   "Ballad", "Lights",  "Harbour", "Rain"};
    const QStringList composers{"Ann Smith",  "Blue Lake", "J. S. Bach", "Mara Olsen", "T. Brown", "Me",
                                "Louis Vale", "Kim Park",  "R. Alves",   "Sam Reed",   "Iris Bell"};
    QRVProgressionsCatalogue::HeaderList list;
    for (int i = 0; i < kSongs; ++i) {
        auto h = std::make_shared<QRVProgressionHeader>();
        h->progID = QStringLiteral("song%1abcdef").arg(i, 5, 10, QLatin1Char('0'));
        h->songName = first[i % first.size()] + QLatin1Char(' ') + second[(i / first.size()) % second.size()] +
            QStringLiteral(" No. ") + QString::number(i);
        // Eleven composers are picked at (i * 7) % 11; 7 and 11 share no factor, so each run of
        // eleven songs uses each composer once.
        h->composerName = composers[(i * 7) % composers.size()];
        h->catID = i % 4;
        // catID cycles 0 to 3; comesWithApp is false when i % 3 is 0, which holds for 334 of the
        // 1,000 songs.
        h->comesWithApp = i % 3 != 0;
        list.push_back(std::move(h));
    }
    return list;
}

QRVSongListTableViewController& shownList()
{
    // Made on the first call and kept for the whole process, so both applyFilters benchmarks share
    // one shown screen. The animation and help-tip settings are set, and the catalogue is saved,
    // before the screen is made.
    static QRVSongListTableViewController* list = [] {
        plat::TableView::setHeightAnimationDuration(0.0);
        QRVHelpTipsMaster::sharedHelpTipsMaster().helpTipsIsOn = false;
        auto& catalogue = QRVProgressionsCatalogue::sharedProgressionsCatalogue();
        catalogue.songsList = catalogueOfSongs();
        catalogue.saveCatalogue();
        auto* screen = new QRVSongListTableViewController;
        screen->resize(320, 800);
        screen->show();
        QCoreApplication::processEvents();
        return screen;
    }();
    return *list;
}

void timeApplyFilters(benchmark::State& state, const QString& searchText)
{
    QRVSongListTableViewController& list = shownList();
    // Set before timing and kept on the shared screen, so each caller passes its own text, the
    // empty one included.
    list.searchTextField->setText(searchText);
    for (auto _ : state) {
        list.applyFilters();
        benchmark::DoNotOptimize(list.activePHs.data());
        // The rows the reload replaced go as the event loop would drop them.
        state.PauseTiming();
        // Objects queued with deleteLater are freed only by posted-event handling, which nothing
        // else runs during the loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    // Both counters are read after the last pass; songs comes from the catalogue the screen holds.
    state.counters["rows"] = double(list.activePHs.size());
    state.counters["songs"] = double(list.catalogueMaster->songsList.size());
}

void BM_ApplyFiltersWithSearchText(benchmark::State& state)
{
    timeApplyFilters(state, QStringLiteral("blue"));
}
BENCHMARK(BM_ApplyFiltersWithSearchText)->Unit(benchmark::kMillisecond);

void BM_ApplyFiltersAllSongs(benchmark::State& state)
{
    timeApplyFilters(state, QString());
}
BENCHMARK(BM_ApplyFiltersAllSongs)->Unit(benchmark::kMillisecond);

void BM_FilterModelWithSearchText(benchmark::State& state)
{
    QRVProgressionsCatalogue catalogue;
    catalogue.songsList = catalogueOfSongs();
    std::size_t rows = 0;
    for (auto _ : state) {
        // Runs the two model steps without the screen, on a local catalogue, with the same fixed
        // arguments on every pass; rows keeps the last count.
        const auto headers = QRVSongListFilter::uniqueSortedHeaders(catalogue);
        rows = QRVSongListFilter::filtered(headers, -1, false, QStringLiteral("blue")).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_FilterModelWithSearchText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The screen is made lazily by shownList(), so no set-up callback is passed.
    return programbench::runScreenBenchmarks<QApplication>(argc, argv);
}
