/*
 * Shows the style maps as a picker whose rows pair each map with a title and description, and
 * reports a picked row to the delegate, which changes the map. The rows are built once in the
 * constructor from the shared title parser and the status master's map files. refreshTemplateInfo
 * then mirrors three things: the status master's current map, the voicing player's instrument and
 * whether the loaded song has chords. Opening the cell runs that refresh, so the picker and labels
 * follow changes made elsewhere while the cell was closed.
 */
#include "Brevant/menus/ui/QRVMapTemplatesTableViewCell.h"

#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Brevant/map/QRVMapChangesDelegate.h"
#include "Brevant/map/customMapNameParser.h"
#include "Brevant/playback/QRVPairVoicingsMaster.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVStatusMaster.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

QRVMapTemplatesTableViewCell::QRVMapTemplatesTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
    , statusMaster(QRVStatusMaster::sharedStatusMaster())
    , mapNames(customMapNameParser::shared())
{
    setObjectName(QStringLiteral("QRVMapTemplatesTableViewCell"));
    selectedMapNameLevel = QRVMenuCellParts::addHeaderTitle(this, QString());
    headerImageView = new QLabel(headerView);
    headerImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    headerImageView->setGeometry(250, 9, 32, 32);
    QWidget* area = QRVMenuCellParts::addContentArea(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(16, 4, 16, 8);
    infoLabel = new QLabel(area);
    infoLabel->setWordWrap(true);
    infoLabel->setMinimumHeight(60);
    column->addWidget(infoLabel);
    mapNamesPicker = new QListWidget(area);
    mapNamesPicker->setStyleSheet(QStringLiteral(
        "QListWidget { background: transparent; border: none; } QListWidget::item:selected { background: #444444; }"));
    column->addWidget(mapNamesPicker, 1);

    QStringList styleNames;
    // A map file with no entry in the name dictionary is listed under its file name.
    for (const QString& file : statusMaster.mapas)
        styleNames << statusMaster.mapasXMLNameToNameDict.value(file, file);
    rows = templateRows(mapNames.mapTitles, statusMaster.mapas, styleNames);
    QFont font = mapNamesPicker->font();
    font.setPointSizeF(12.0);
    font.setWeight(QFont::DemiBold);
    for (const QRVCustomMapInfo& row : rows) {
        auto* item = new QListWidgetItem(row.title, mapNamesPicker);
        item->setTextAlignment(Qt::AlignCenter);
        item->setForeground(Qt::white);
        item->setFont(font);
    }
    connect(mapNamesPicker, &QListWidget::currentRowChanged, this, [this](int row) {
        // The list reports -1 when its selection is cleared, which is not a choice.
        if (row >= 0)
            pickerDidSelectRow(row);
    });
    refreshTemplateInfo();
}

std::vector<QRVCustomMapInfo>
QRVMapTemplatesTableViewCell::templateRows(const std::vector<QRVCustomMapInfo>& titlesRead, const QStringList& mapFiles,
                                           const QStringList& styleNames)
{
    // Example: three files with three titles read keep the parsed list as it is. Three files with
    // two titles go to the loop below, because row i must stay map i for curMapaInt and for the
    // row sent to the delegate.
    if (titlesRead.size() == size_t(mapFiles.size()))
        return titlesRead;
    // Some file gave no title: read each on its own, so that every row
    // belongs to its own map.
    std::vector<QRVCustomMapInfo> result;
    for (int i = 0; i < mapFiles.size(); ++i) {
        customMapNameParser one(QStringList{mapFiles[i]});
        // A file that gives exactly one non-empty title keeps it; otherwise the row carries the
        // style name, or the file name when styleNames has no entry at i.
        if (one.mapTitles.size() == 1 && !one.mapTitles.front().title.isEmpty())
            result.push_back(one.mapTitles.front());
        else
            result.push_back({QString(), styleNames.value(i, mapFiles[i])});
    }
    return result;
}

void QRVMapTemplatesTableViewCell::refreshTemplateInfo()
{
    const qint64 i = statusMaster.curMapaInt;
    // An index outside the rows leaves the labels and the selection as they were.
    if (i >= 0 && i < qint64(rows.size())) {
        const QRVCustomMapInfo& t = rows[size_t(i)];
        infoLabel->setText(QStringLiteral("Style description: ") + t.title + QStringLiteral(" Map: ") + t.descripcion);
        // Blocks currentRowChanged, so that mirroring the current map does not call
        // pickerDidSelectRow and send it back to the delegate as a new choice.
        const QSignalBlocker quiet(mapNamesPicker);
        mapNamesPicker->setCurrentRow(int(i));
        selectedMapNameLevel->setText(QStringLiteral("Music Style: ") + t.title);
    }
    const auto& player = QRVPairVoicingsMaster::sharedPairVoicingsMaster()->curPlayer;
    const bool guitar = player && player->isGuitar;
    headerImage = QRVMenuCellParts::showInstrument(*headerImageView, guitar, 28);
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    // The picker is hidden when there is no loaded song, no chords list, or an empty one.
    const bool noChords = !song || !song->functionsList || song->functionsList->list.empty();
    mapNamesPicker->setHidden(noChords);
}

void QRVMapTemplatesTableViewCell::pickerDidSelectRow(int row)
{
    if (row < 0 || row >= int(rows.size()))
        return;
    const QRVCustomMapInfo& t = rows[size_t(row)];
    selectedMapNameLevel->setText(QStringLiteral("Style: ") + t.title);
    infoLabel->setText(t.title + QStringLiteral(" Map: ") + t.descripcion);
    if (delegate)
        delegate->mapTemplateChanged(row);
}

void QRVMapTemplatesTableViewCell::setOpen(bool open)
{
    QRVExpandableTableViewCell::setOpen(open);
    if (isOpen)
        refreshTemplateInfo();
}
