// A voicing-player file ("vp": profile fields and the voicing lists of every
// pair), read as the program reads a player: its profile by the profile
// reader, its voicing lists into the voicing table; then voicings chosen
// from the table as playback chooses them.
#include "FuzzEnvironment.h"

#include "Brevant/playback/QRVPairVoicingPlayerProilfeParser.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"

namespace {

// One master for the run: creating one reads every player's profile (tens
// of seconds under the sanitizers), so it is made before the first input.
const std::shared_ptr<QRVPairVoicingsMaster>& master()
{
    static const std::shared_ptr<QRVPairVoicingsMaster> shared = QRVPairVoicingsMaster::sharedPairVoicingsMaster();
    return shared;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzenv::setUp();
    master();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::setUp();
    const QString path = fuzzenv::scratchFile(QStringLiteral("player.xml"), fuzzenv::bytes(data, size));
    if (const auto events = QRVPairVoicingPlayerProilfeParser::recordFile(path)) {
        QRVPairVoicingPlayerProilfeParser profile;
        profile.curFilename = QStringLiteral("player");
        profile.replay(*events);
    }
    const std::shared_ptr<QRVPairVoicingsMaster>& master = ::master();
    master->resetAccumulatedHighNotes();
    if (!master->loadPlayerFile(path, QStringLiteral("player")))
        return 0;
    const qint64 pairs = qint64(master->pairsPianoVoicings.size());
    for (qint64 pair = 0; pair < pairs; pair += std::max<qint64>(1, pairs / 12)) {
        for (qint64 inversion = 0; inversion < 4; ++inversion) {
            const QRVEnhanceVoicingInfo chosen =
                master->pickVoicing(60, 48, pair, inversion, QString(), QString(), 84, 46, true);
            master->neighbourVoicing(chosen, true, 84, 46, true);
        }
    }
    return 0;
}
