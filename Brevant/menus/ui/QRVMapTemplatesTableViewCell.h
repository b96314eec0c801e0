#pragma once
#include "Brevant/controls/ui/QRVExpandableTableViewCell.h"
#include "Brevant/map/QRVCustomMapInfo.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QStringList>
#include <vector>

class QRVMapChangesDelegate;
class QRVStatusMaster;
class customMapNameParser;

// The map menu's template cell: a one-column picker of the style maps with
// the chosen template's description, its style in the header and the
// instrument of the current voicing player. A choice goes to the delegate,
// which switches the map and its player; the cell stores nothing itself.
class QRVMapTemplatesTableViewCell : public QRVExpandableTableViewCell {
    Q_OBJECT
public:
    explicit QRVMapTemplatesTableViewCell(QWidget* parent = nullptr);

    QRVStatusMaster& statusMaster;
    QPointer<QLabel> infoLabel;
    QPointer<QLabel> headerImageView;
    QPointer<QLabel> selectedMapNameLevel;
    customMapNameParser& mapNames;
    QRVMapChangesDelegate* delegate = nullptr;
    QPointer<QListWidget> mapNamesPicker;

    double openHeight() const override { return 340.0; }
    int helpTipID() const override { return 40; }
    void setOpen(bool open) override;

    virtual void refreshTemplateInfo();
    // The picker's rows: one per style map of the status master, in its order.
    const std::vector<QRVCustomMapInfo>& templates() const { return rows; }
    // A row chosen in the picker.
    void pickerDidSelectRow(int row);
    // The name of the instrument picture on show ("guitars" or "pianokeys").
    QString headerImageName() const { return headerImage; }

    // One row per map file: the title and description read from the file,
    // or the style's name with no description when the file gave none. The
    // titles read are used as they stand when there is one per map.
    static std::vector<QRVCustomMapInfo> templateRows(const std::vector<QRVCustomMapInfo>& titlesRead,
                                                      const QStringList& mapFiles, const QStringList& styleNames);

private:
    std::vector<QRVCustomMapInfo> rows;
    QString headerImage;
};
