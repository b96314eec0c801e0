#pragma once
#include "Brevant/playback/QRVGrooves.h"

#include <QString>
#include <memory>

// The groove catalogue: the piano, bass and drums lists and the current
// groove, one index shared by the three families, taken from the list of the
// meter the rhythm settings hold when it is asked.
class QRVGroovesMaster {
public:
    // The shared lists of the application.
    QRVGroovesMaster();
    // Other lists (tests).
    QRVGroovesMaster(QRVGrooves& piano, QRVGrooves& bass, QRVGrooves& drums);
    virtual ~QRVGroovesMaster() = default;
    static QRVGroovesMaster& sharedGroovesMaster();

    qint64 curGrooveIndex = 0;
    QRVGrooves* pianoGrooves;
    QRVGrooves* bassGrooves;
    QRVGrooves* drumsGrooves;

    // The groove at curGrooveIndex in the meter list (the first groove when
    // the index is outside); null for an empty list.
    virtual std::shared_ptr<QRVGroove> curPianoGroove() const;
    // "Tempo boundaries\n" and one "[min...max]\n" per tempo variant of that
    // drums groove (the lower bound at least 38); the heading alone for an
    // index outside the list.
    virtual QString tempoBoundariesDescription(qint64 index) const;
    virtual std::shared_ptr<QRVGroove> curBassGroove() const;
    virtual std::shared_ptr<QRVGroove> curDrumsGroove() const;
    // Index of the first groove of the drums meter list serving that style
    // (styleid or styleid2); 0 when none does.
    virtual qint64 grooveIndex(qint64 forStyleID) const;

private:
    std::shared_ptr<QRVGroove> current(const QRVGrooves& family) const;
};
