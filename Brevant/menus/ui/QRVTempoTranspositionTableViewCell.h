#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"
#include "Brevant/instruments/QRVKeyboardViewProtocol.h"
#include "Brevant/map/QRVModulationDelegate.h"

#include <QHash>
#include <QPointer>
#include <vector>

class QRVKeyChooser;
class QRVMapChangesDelegate;
class SegmentedControl;

// The play-along menu's transposition cell: five playback transpositions
// titled by the instrument that reads the part (C, B-flat, E-flat, F, A) and
// the key's tonic on a one-octave keyboard (the instruments' key chooser,
// asked of the shell). Both move the map key through the modulation master,
// which tells the map, the lead sheet and this cell.
class QRVTempoTranspositionTableViewCell : public QRVExpandableTableViewCell,
                                           public QRVKeyboardViewProtocol,
                                           public QRVModulationDelegate {
    Q_OBJECT
public:
    explicit QRVTempoTranspositionTableViewCell(QWidget* parent = nullptr);
    ~QRVTempoTranspositionTableViewCell() override;

    QRVMapChangesDelegate* delegate = nullptr;
    QPointer<SegmentedControl> transpositionSegmented;
    // The key chooser (a child of the cell); null when none is registered.
    QRVKeyChooser* keyView = nullptr;
    const std::vector<qint64> segmentedTranspositionID{0, -2, 3, 5, -3};
    const QHash<qint64, int> transpositionDict{{0, 0}, {-2, 1}, {3, 2}, {5, 3}, {-3, 4}};

    double openHeight() const override { return 320.0; }
    int helpTipID() const override { return 30; }
    void setOpen(bool open) override;

    virtual void setupKeyView();
    virtual void applyTransposition();
    virtual void changeKey();
    void changeTransposition();

    // The segment that shows a transposition (0 for one not offered).
    int segmentOf(qint64 transposition) const;
    // The tonic the map moves to when the transposition changes from old to
    // new while the key's tonic is r.
    static int transposedTonic(int r, qint64 oldTransposition, qint64 newTransposition);

    void keyboardKeyTouched(qint64 key) override;
    void keyDidChange() override;
    void keyDidChange(qint64 intervalID) override;
    void pivotModulationInserted(const QString& rootName, const QString& chordType) override;
    void keyDidReturn() override;

private:
    void showCurrentKey();
};
