#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"
#include "Brevant/songs/QRVProgressionHeader.h"

#include <QLabel>

#include <functional>
#include <memory>

class QRVAnnounceButton;
class QRVProgressionsDelegate;

// One row of the song list: closed, the song's title; open (220 high), its
// details, a hint, and the controls that open or delete the song. The card
// only passes the request with the song's id to its delegate, and refuses
// while the playback engine is playing.
class QRVProgressionsHeaderTableViewCell : public QRVExpandableTableViewCell {
    Q_OBJECT
public:
    // Runs work on the main queue after a delay in seconds (0: after the
    // current event). Tests put their own clock here.
    using MainQueueAfter = std::function<void(double, std::function<void()>)>;

    explicit QRVProgressionsHeaderTableViewCell(QWidget* parent = nullptr);

    std::shared_ptr<QRVProgressionHeader> ph;
    QRVProgressionsDelegate* progressionsDelegate = nullptr;
    QLabel* songNameLabel;
    MainQueueAfter mainQueueAfter;

    // The details of the open card are made when first needed (a list makes
    // one card per row each time it filters; most never open).
    QLabel* completeSongNameLabel();
    QRVAnnounceButton* trashButton();
    QLabel* tempoLabel();
    QLabel* composerLabel();
    QLabel* mapLabel();
    QLabel* levelLabel();
    QLabel* categoryLabel();
    QLabel* taptoopenLabel();
    // The song's key and meter ("Key: Bb major   Meter: 3/4").
    QLabel* keyLabel();
    // A name as the user reads it: "LateClassical" becomes "Late Classical".
    static QString displayName(const QString& name);
    // The key of a song header in letters ("F# minor", "Bb major").
    static QString keyText(qint64 rootMod12, qint64 accID, bool minor);
    // The open control: the details area of the open card.
    QRVAnnounceButton* openSongButton();

    void setOpen(bool open) override;
    double openHeight() const override { return 220.0; }
    int helpTipID() const override { return -1; }

    virtual void configure(const std::shared_ptr<QRVProgressionHeader>& with);
    virtual void requestProgressionLoadAction(QRVAnnounceButton* sender);
    virtual void deleteProgression(QRVAnnounceButton* sender);

    static QString tapToOpenText() { return QStringLiteral("Tap to open"); }
    static QString refusalText() { return QStringLiteral("Stop play-along first"); }
    // True while the playback engine's sequence plays.
    static bool sequenceIsPlaying();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Details {
        QLabel* completeSongNameLabel;
        QRVAnnounceButton* trashButton;
        QLabel* tempoLabel;
        QLabel* composerLabel;
        QLabel* mapLabel;
        QLabel* levelLabel;
        QLabel* categoryLabel;
        QLabel* taptoopenLabel;
        QRVAnnounceButton* openSongButton;
        QLabel* keyLabel;
    };
    Details& details();
    void fillDetails();
    void placeDetails();
    using Request = std::function<void(QRVProgressionsDelegate&, const QString&)>;
    // After the current event: selects the control (deselected 1.5 s later)
    // and passes the request with the song's id to the delegate.
    void acknowledge(QRVAnnounceButton* control, Request request);
    void showHint(const QString& text, const QColor& color);
    std::unique_ptr<Details> shown;
};
