/*
 * The Song menu cell: the new, duplicate, save, edit-toggle and details buttons above a form of
 * the loaded song's header fields. While the cell is open, loadHeaderFields fills the form from
 * the editor's loaded progression, records that song's id and a snapshot of the fields, and
 * registers the cell as the editor's editorPanelDelegate. commitHeaderChanges compares the form
 * with that snapshot and, when it differs for the same song, posts the values to the lead sheet's
 * progression-data delegate on the main queue. updateEditVisibility hides the editing parts for
 * songs delivered with the app or outside edit mode, and updateCellHeight reports the resulting
 * height.
 */
#include "Brevant/songs/ui/QRVSongHeaderTableViewCell.h"

#include "Brevant/controls/ui/QRVAnnounceButton.h"
#include "Brevant/controls/ui/QRVLeadSheetAccess.h"
#include "Brevant/controls/ui/QRVLeadSheetViewAccess.h"
#include "Brevant/controls/ui/QRVMainScreenAccess.h"
#include "Brevant/controls/ui/QRVMenuCellParts.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/controls/ui/SegmentedControl.h"
#include "Brevant/playback/QRVSongStyle.h"
#include "Brevant/playback/QRVSongStyles.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionDataDelegate.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVSongCategories.h"
#include "Brevant/songs/ui/QRVMasterProgressionEditor.h"
#include "Brevant/songs/ui/QRVNewProgressionOptionsViewController.h"
#include "Brevant/songs/ui/QRVProgressionMetaData.h"
#include "Brevant/songs/ui/QRVSingleLineTextView.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/graphics/FontRegistry.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

QRVSlashStaffViewSettigs& settings()
{
    return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
}

const QStringList& categoryNames()
{
    return QRVSongCategories::names();
}

QRVAnnounceButton* commandButton(QWidget* parent, const QString& name, const QString& text, const QString& tip)
{
    auto* button = new QRVAnnounceButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(tip);
    // Never narrower than its word (with the check mark it shows when it
    // answers): a crowded row takes the room from its stretch instead.
    button->setMinimumWidth(button->sizeHint().width() + 20);
    return button;
}

} // namespace

// Save, the edit toggle and Details share one widget, editStackView, so updateEditVisibility can
// hide them all at once.
QRVSongHeaderTableViewCell::QRVSongHeaderTableViewCell(QWidget* parent)
    : QRVExpandableTableViewCell(parent)
    , masterEditor(QRVMasterProgressionEditor::sharedMasterProgressionEditor())
    , songstyles(QRVSongStyles::shared())
{
    setObjectName(QStringLiteral("QRVSongHeaderTableViewCell"));
    QRVMenuCellParts::addHeaderTitle(this, QStringLiteral("Song"));
    QWidget* area = QRVMenuCellParts::addContentArea(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(12, 6, 12, 6);
    topContainerStackView = new QWidget(area);
    auto* top = new QHBoxLayout(topContainerStackView);
    top->setContentsMargins(0, 0, 0, 0);
    newButton = commandButton(topContainerStackView, QStringLiteral("newButton"), QStringLiteral("New"),
                              QStringLiteral("Start a new song"));
    duplicateButton = commandButton(topContainerStackView, QStringLiteral("duplicateButton"),
                                    QStringLiteral("Duplicate"), QStringLiteral("Make an editable copy of this song"));
    top->addWidget(newButton);
    top->addWidget(duplicateButton);
    editStackView = new QWidget(topContainerStackView);
    auto* edit = new QHBoxLayout(editStackView);
    edit->setContentsMargins(0, 0, 0, 0);
    saveButton = commandButton(editStackView, QStringLiteral("saveButton"), QStringLiteral("Save"),
                               QStringLiteral("Save the song"));
    toggleEditModeButton = new QRVOnOffButtonTwoImages(editStackView);
    toggleEditModeButton->setObjectName(QStringLiteral("toggleEditModeButton"));
    toggleEditModeButton->setText(QStringLiteral("TURN EDIT ON"));
    toggleEditModeButton->setToolTip(QStringLiteral("Edit the chords and marks on the lead sheet"));
    metaDataButton = new plat::Button(editStackView);
    metaDataButton->setObjectName(QStringLiteral("metaDataButton"));
    metaDataButton->setText(QStringLiteral("Details"));
    metaDataButton->setToolTip(QStringLiteral("Every field of the song, with its form and meter"));
    edit->addWidget(saveButton);
    edit->addWidget(toggleEditModeButton);
    edit->addWidget(metaDataButton);
    top->addWidget(editStackView);
    // The stretch after the buttons keeps them at their own widths on the left.
    top->addStretch(1);
    column->addWidget(topContainerStackView);

    metaDataScrollView = new QWidget(area);
    metaDataScrollView->setObjectName(QStringLiteral("metaDataScrollView"));
    metaDataScrollView->setStyleSheet(QStringLiteral("QLabel { color: lightgray; }"));
    auto* form = new QFormLayout(metaDataScrollView);
    const auto line = [this](const QString& name) {
        auto* field = new QLineEdit(metaDataScrollView);
        field->setObjectName(name);
        return field;
    };
    songNameTextField = line(QStringLiteral("songNameTextField"));
    composerTextField = line(QStringLiteral("composerTextField"));
    tempoTextField = line(QStringLiteral("tempoTextField"));
    tagsTextField = line(QStringLiteral("tagsTextField"));
    stylepopup = new QListWidget(metaDataScrollView);
    stylepopup->setObjectName(QStringLiteral("stylepopup"));
    stylepopup->setFixedHeight(110);
    catSegmented = new SegmentedControl(categoryNames(), metaDataScrollView);
    catSegmented->setObjectName(QStringLiteral("catSegmented"));
    // The four names fit the menu's width in a smaller type.
    catSegmented->setFont(plat::FontRegistry::systemFont(9));
    catTitleLabel = new QLabel(metaDataScrollView);
    notasTextView = new QRVSingleLineTextView(metaDataScrollView);
    notasTextView->setObjectName(QStringLiteral("notasTextView"));
    notasTextView->setFixedHeight(80);
    form->addRow(QStringLiteral("Title"), songNameTextField);
    form->addRow(QStringLiteral("Composer"), composerTextField);
    form->addRow(QStringLiteral("Style"), stylepopup);
    form->addRow(QStringLiteral("Tempo"), tempoTextField);
    form->addRow(catTitleLabel);
    form->addRow(catSegmented);
    form->addRow(QStringLiteral("Notes"), notasTextView);
    form->addRow(QStringLiteral("Tags"), tagsTextField);
    column->addWidget(metaDataScrollView);
    column->addStretch(1);

    // Picker rows follow songstyles.list, and a null style gets an empty row. This keeps rows
    // equal to list positions, which styleSelected and commitHeaderChanges rely on when they index
    // the list by row.
    buildStyleDict();
    for (const auto& style : songstyles.list)
        stylepopup->addItem(style ? style->name : QString());
    connect(newButton, &QAbstractButton::clicked, this, [this] { newSong(); });
    connect(duplicateButton, &QAbstractButton::clicked, this, [this] { duplicateSong(); });
    connect(saveButton, &QAbstractButton::clicked, this, [this] { saveAction(); });
    connect(toggleEditModeButton, &QAbstractButton::clicked, this, [this] { toggleEditMode(); });
    connect(metaDataButton, &QAbstractButton::clicked, this, [this] { showMetaData(); });
    // itemClicked fires only on a user's click, not on setCurrentRow, so loading a song never
    // replaces its tempo with the style's.
    connect(stylepopup, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { styleSelected(stylepopup->row(item)); });
    connect(catSegmented, &SegmentedControl::valueChanged, this, [this] { updateCategoryTitle(); });
    // A typed line break ends editing.
    for (QLineEdit* field :
         {songNameTextField.data(), composerTextField.data(), tempoTextField.data(), tagsTextField.data()})
        connect(field, &QLineEdit::returnPressed, field, [field] { field->clearFocus(); });
}

// The delegate pointer is cleared only while it still points here; another cell that has taken
// over keeps it.
QRVSongHeaderTableViewCell::~QRVSongHeaderTableViewCell()
{
    if (masterEditor.editorPanelDelegate == this)
        masterEditor.editorPanelDelegate = nullptr;
}

void QRVSongHeaderTableViewCell::setOpen(bool open)
{
    // The base class updates isOpen first, because loadHeaderFields reads it.
    QRVExpandableTableViewCell::setOpen(open);
    // Loading while closed ends the cell's turn as editor-panel delegate.
    loadHeaderFields();
}

// loadHeaderFields looks a header's styleID up here to choose a picker row.
void QRVSongHeaderTableViewCell::buildStyleDict()
{
    // The picker's rows are the list's positions: the styles' own map.
    styleDict = songstyles.styleDict;
}

void QRVSongHeaderTableViewCell::updateCategoryTitle()
{
    const int segment = catSegmented->selectedSegmentIndex();
    // QStringList::value gives an empty string for an index out of range, so with no segment
    // selected (-1) the label reads "Category: ".
    catTitleLabel->setText(QStringLiteral("Category: ") + categoryNames().value(segment));
}

void QRVSongHeaderTableViewCell::editModeChanged()
{
    const bool on = settings().editModeIsOn;
    toggleEditModeButton->setSelected(on);
    toggleEditModeButton->updateTint();
    toggleEditModeButton->setText(on ? QStringLiteral("EDITING") : QStringLiteral("TURN EDIT ON"));
    updateEditVisibility();
}

// The snapshot that commitHeaderChanges compares with ==. A field left out of it never counts as a
// change; the meter, for one, is not in it.
QRVSongHeaderTableViewCell::Fields QRVSongHeaderTableViewCell::currentFields() const
{
    return Fields{songNameTextField->text(),
                  composerTextField->text(),
                  tempoTextField->text(),
                  notasTextView->text(),
                  tagsTextField->text(),
                  stylepopup->currentRow(),
                  catSegmented->selectedSegmentIndex()};
}

void QRVSongHeaderTableViewCell::loadHeaderFields()
{
    if (!isOpen) {
        if (masterEditor.editorPanelDelegate == this)
            masterEditor.editorPanelDelegate = nullptr;
        return;
    }
    const auto song = masterEditor.progressions.loadedProgression;
    // Resetting loadedForID makes commitHeaderChanges do nothing; the cell still registers as the
    // delegate.
    if (!song || !song->progHeader) {
        // No song: nothing is loaded, nothing will be handed over.
        loadedForID.reset();
        updateEditVisibility();
        masterEditor.editorPanelDelegate = this;
        return;
    }
    const QRVProgressionHeader& h = *song->progHeader;
    QRVLeadSheetAccess* sheet = QRVLeadSheetAccess::current();
    QRVLeadSheetViewAccess* view = sheet ? sheet->leadSheetView() : nullptr;
    // The lead sheet's title and composer come before the stored header's, when a lead sheet
    // exists.
    songNameTextField->setText(view ? view->titleString() : h.songName);
    composerTextField->setText(view ? view->composerString() : h.composerName);
    const auto row = styleDict.find(h.styleID);
    // A styleID missing from styleDict selects row 0.
    stylepopup->setCurrentRow(row == styleDict.end() ? 0 : int(row->second));
    tempoTextField->setText(QString::number(h.tempo));
    {
        // Any valueChanged from this programmatic set is suppressed; the title is updated once,
        // just after.
        QSignalBlocker block(catSegmented);
        // Four segments: a catID of 7 shows segment 3, and -1 shows segment 0.
        catSegmented->setSelectedSegmentIndex(int(std::clamp<qint64>(h.catID, 0, 3)));
    }
    updateCategoryTitle();
    notasTextView->setText(h.notas);
    tagsTextField->setText(h.tags);
    loadedForID = h.progID;
    // The snapshot is taken after every field is set, so loading alone never looks like a change.
    loadedFields = currentFields();
    editModeChanged();
    masterEditor.editorPanelDelegate = this;
}

void QRVSongHeaderTableViewCell::updateEditVisibility()
{
    const auto song = masterEditor.progressions.loadedProgression;
    // A song counts as delivered only when it exists, has a header and is flagged comesWithApp.
    const bool delivered = song && song->progHeader && song->progHeader->comesWithApp;
    editStackView->setHidden(delivered);
    // The form shows only for an editable song while edit mode is on.
    metaDataScrollView->setHidden(delivered || !settings().editModeIsOn);
    duplicateButton->setHidden(settings().editModeIsOn);
    // Nothing to copy without a song.
    duplicateButton->setEnabled(song != nullptr);
    // The height is reported after the visibility changes it depends on.
    updateCellHeight();
    const bool hidden = editStackView->isHidden();
    // The main screen's edit button is updated on a later main-queue turn. The closure captures
    // only the flag, not the cell.
    plat::Dispatch::mainAsync([hidden] {
        QRVMainScreenAccess* main = QRVMainScreenAccess::of(QRVMasterProgressionEditor::mainScreen());
        if (QRVOnOffButtonTwoImages* editButton = main ? main->editModeButton() : nullptr)
            editButton->setHidden(hidden);
    });
}

void QRVSongHeaderTableViewCell::updateCellHeight()
{
    // 166 without the form and 566 with it; the height is reported only while the cell is open and
    // has a status delegate.
    realMaxAltura = metaDataScrollView->isHidden() ? 166.0 : 566.0;
    if (isOpen && statusDelegate)
        statusDelegate->cellStatusChanged(myIndexPath, realMaxAltura);
}

void QRVSongHeaderTableViewCell::styleSelected(int row)
{
    // Rows outside the list and rows with a null style are ignored.
    if (row < 0 || row >= int(songstyles.list.size()) || !songstyles.list[size_t(row)])
        return;
    masterEditor.updateSavedState(false);
    // Picking a style replaces any typed tempo with that style's own tempo, so a style with tempo
    // 120 puts "120" in the field.
    tempoTextField->setText(QString::number(songstyles.list[size_t(row)]->tempo));
}

void QRVSongHeaderTableViewCell::commitHeaderChanges()
{
    const auto song = masterEditor.progressions.loadedProgression;
    // Only fields loaded for this very song, and only when they changed.
    if (!song || !song->progHeader || !loadedForID || *loadedForID != song->progHeader->progID)
        return;
    const Fields fields = currentFields();
    // forceHandOver lets unchanged fields through once; duplicateSong uses this.
    if (fields == loadedFields && !forceHandOver)
        return;
    forceHandOver = false;
    // The snapshot moves before the post, so a second commit with the same fields posts nothing.
    loadedFields = fields;
    const int row = fields.styleRow;
    // A row out of range, or one with a null style, keeps the header's own styleID.
    const qint64 styleID = row >= 0 && row < int(songstyles.list.size()) && songstyles.list[size_t(row)]
        ? songstyles.list[size_t(row)]->styleID
        : song->progHeader->styleID;
    const bool comesWithApp = song->progHeader->comesWithApp;
    const QString id = song->progHeader->progID;
    // The values are captured by value. When the post runs, it drops them if another song is
    // loaded by then or the lead sheet has no data delegate.
    plat::Dispatch::mainAsync([fields, styleID, comesWithApp, id] {
        const auto current = QRVProgressions::sharedProgressions().loadedProgression;
        if (!current || !current->progHeader || current->progHeader->progID != id)
            return;
        QRVLeadSheetAccess* sheet = QRVLeadSheetAccess::current();
        QRVProgressionDataDelegate* receiver = sheet ? sheet->progressionDataDelegate() : nullptr;
        if (!receiver)
            return;
        // The meter comes from the global rhythm settings, not from the form. A category of -1 (no
        // segment) is sent as 0, and the tempo text is parsed by tempoFromText.
        receiver->updateProgressionData(fields.title, fields.composer, nullptr, int(styleID),
                                        QRVMasterProgressionEditor::tempoFromText(fields.tempo),
                                        int(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().timeSignatureInt()),
                                        std::max(fields.category, 0), comesWithApp, fields.notes, fields.tags);
    });
}

void QRVSongHeaderTableViewCell::newSong()
{
    // startNewSong is passed to askToSaveThen as the step to run after the save question.
    masterEditor.askToSaveThen(this, [this] { startNewSong(); });
}

void QRVSongHeaderTableViewCell::startNewSong()
{
    newButton->announce();
    masterEditor.beginNewProgression();
    // Resetting the id keeps fields typed for the previous song from being committed onto the new
    // one.
    loadedForID.reset();
    QPointer<QRVSongHeaderTableViewCell> self(this);
    // The options screen opens on a later main-queue turn, and only while the cell still exists.
    plat::Dispatch::mainAsync([self] {
        if (!self)
            return;
        QRVNewProgressionOptionsViewController::present(QRVMasterProgressionEditor::mainScreen(), self);
    });
}

void QRVSongHeaderTableViewCell::duplicateSong()
{
    if (!masterEditor.progressions.loadedProgression)
        return;
    duplicateButton->announce();
    const QString id = masterEditor.progressions.duplicateLoadedProgression();
    // After the duplicate the copy is the loaded song, so reloading records the copy's id and
    // snapshot.
    loadHeaderFields();
    // The lead sheet still shows the title of the song copied: the copy's
    // own title (" (COPY)" added) is the one handed over and saved.
    if (const auto copy = masterEditor.progressions.loadedProgression; copy && copy->progHeader)
        songNameTextField->setText(copy->progHeader->songName);
    // The title set above may equal the snapshot, so the hand-over is forced.
    forceHandOver = true;
    commitHeaderChanges();
    // The copy's id is stored in the curProgressionCatID setting.
    settings().curProgressionCatID = id;
}

void QRVSongHeaderTableViewCell::saveAction()
{
    saveButton->announce();
    // Fields typed so far go with the save.
    commitHeaderChanges();
    masterEditor.saveCurrentProgression();
}

void QRVSongHeaderTableViewCell::toggleEditMode()
{
    // While edit mode is on, the tap goes to confirmSaveBeforeProceeding instead of turning edit
    // mode off directly.
    if (settings().editModeIsOn) {
        masterEditor.confirmSaveBeforeProceeding();
        return;
    }
    masterEditor.turnEditModeOn();
}

void QRVSongHeaderTableViewCell::progressionChanged()
{
    masterEditor.enterEditModeOnCurrentSong();
    loadHeaderFields();
    // loadHeaderFields skips updateEditVisibility while the cell is closed, so it is called here
    // as well.
    updateEditVisibility();
}

void QRVSongHeaderTableViewCell::showMetaData()
{
    plat::Screen* main = QRVMasterProgressionEditor::mainScreen();
    // Without a main screen, nothing is committed or shown.
    if (!main)
        return;
    // Fields typed here go first, so that the details screen shows them.
    commitHeaderChanges();
    auto* details = new QRVProgressionMetaData;
    QRVLeadSheetAccess* sheet = QRVLeadSheetAccess::current();
    // With no lead sheet the screen gets no delegate, and handOverCall is then empty.
    details->delegate = sheet ? sheet->progressionDataDelegate() : nullptr;
    QPointer<QRVSongHeaderTableViewCell> self(this);
    // The cell shows what the screen handed over when it comes back.
    details->onHandedOver = [self] {
        if (self)
            self->loadHeaderFields();
    };
    main->present(details, true);
}
