#pragma once
#include <QString>
#include <QtGlobal>

// Receives the progress of long jobs (catalogue rebuild, song-book import) as
// message texts and a final stage number. Called on the job's thread; the
// receiver moves its user-interface work to the main queue itself.
class QRVProgressDelegate {
public:
    virtual ~QRVProgressDelegate() = default;
    virtual void progressText(const QString& text) = 0;
    virtual void progressStage(qint64 stage) = 0;
};
