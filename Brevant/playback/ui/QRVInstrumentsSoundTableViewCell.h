#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"

#include <QPointer>
#include <memory>
#include <vector>

class QRVAudioPlayer;
class SegmentedControl;

// The menu cell that chooses which piano, bass and drums sounds the playback
// engine's samplers load.
class QRVInstrumentsSoundTableViewCell : public QRVExpandableTableViewCell {
    Q_OBJECT
public:
    explicit QRVInstrumentsSoundTableViewCell(QWidget* parent = nullptr);

    std::shared_ptr<QRVAudioPlayer> mapSoundPlayer;
    QPointer<SegmentedControl> pianoSoundSegmented;
    QPointer<SegmentedControl> bassSoundSegmented;
    QPointer<SegmentedControl> drumsSoundsSegmented;

    double openHeight() const override { return 256.0; }
    int helpTipID() const override { return 90; }
    void setOpen(bool open) override;

    void changePianoSound(SegmentedControl* sender);
    void changeBassSound(SegmentedControl* sender);
    void changeDrumsSound(SegmentedControl* sender);

    // Programs by segment of each control, and the segment shown for a
    // stored program (0 for a program the control does not list).
    static const std::vector<qint64>& pianoPrograms();
    static const std::vector<qint64>& bassPrograms();
    static const std::vector<qint64>& drumsPrograms();
    static int pianoSegment(qint64 program);
    static int bassSegment(qint64 program);
    static int drumsSegment(qint64 program);

private:
    // Stores and loads the program of a segment; nothing when unchanged.
    void choose(SegmentedControl* sender, const std::vector<qint64>& programs, qint64& stored, const QString& soundSet,
                int sampler);
};
