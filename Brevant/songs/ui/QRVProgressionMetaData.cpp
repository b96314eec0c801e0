/*
 * Edits the loaded song's details in a page sheet. viewWillAppear fills the pickers from the
 * shared form layouts, song styles and categories, then loads the fields from the lead sheet's
 * title and composer and from the song header. The meter switch writes the shared rhythm settings
 * as soon as it is clicked. All other edits stay in the widgets until the screen is about to
 * disappear; then handOverCall snapshots them into a call that, after the current event, passes
 * them to the delegate's updateProgressionData and runs onHandedOver. Meter and form can be
 * changed only while the song has no chords.
 */
#include "Brevant/songs/ui/QRVProgressionMetaData.h"

#include "Brevant/controls/ui/QRVLeadSheetAccess.h"
#include "Brevant/controls/ui/QRVLeadSheetViewAccess.h"
#include "Brevant/playback/QRVSongStyle.h"
#include "Brevant/playback/QRVSongStyles.h"
#include "Brevant/songs/QRVFormLayout.h"
#include "Brevant/songs/QRVFormLayouts.h"
#include "Brevant/songs/QRVFunctionsList.h"
#include "Brevant/songs/QRVProgression.h"
#include "Brevant/songs/QRVProgressionDataDelegate.h"
#include "Brevant/songs/QRVProgressionHeader.h"
#include "Brevant/songs/QRVProgressions.h"
#include "Brevant/songs/QRVSongCategories.h"
#include "Brevant/songs/ui/QRVMasterProgressionEditor.h"
#include "Brevant/songs/ui/QRVSingleLineTextView.h"
#include "Chordwell/notation/QRVGlobalRhythmSettings.h"
#include "Chordwell/settings/QRVAppColors.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Switch.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

QRVProgressionMetaData::QRVProgressionMetaData(QWidget* parent)
    : plat::Screen(parent)
    , appDel(plat::Application::shared())
    , formLayouts(QRVFormLayouts::shared())
    , appColors(QRVAppColors::sharedAppColors())
    , songstyles(QRVSongStyles::shared())
{
    setObjectName(QStringLiteral("QRVProgressionMetaData"));
    setModalPresentationStyle(PresentationStyle::PageSheet);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QRVProgressionMetaData { background: rgb(36,36,40); } QLabel { color: white; } "
                                 "QCheckBox { color: white; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 16, 24, 16);
    auto* title = new QLabel(QStringLiteral("Song details"), this);
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    column->addWidget(title);
    auto* form = new QFormLayout;
    column->addLayout(form);
    const auto line = [this](const QString& name) {
        auto* field = new QLineEdit(this);
        field->setObjectName(name);
        // Return only drops focus; nothing is saved until the screen disappears.
        connect(field, &QLineEdit::returnPressed, field, [field] { field->clearFocus(); });
        return field;
    };
    const auto picker = [this](const QString& name) {
        auto* list = new QListWidget(this);
        list->setObjectName(name);
        list->setFixedHeight(96);
        return list;
    };
    songNameTextField = line(QStringLiteral("songNameTextField"));
    composerTextField = line(QStringLiteral("composerTextField"));
    tempoTextField = line(QStringLiteral("tempoTextField"));
    tagsTextField = line(QStringLiteral("tagsTextField"));
    notasTextView = new QRVSingleLineTextView(this);
    notasTextView->setObjectName(QStringLiteral("notasTextView"));
    notasTextView->setFixedHeight(70);
    stylepopup = picker(QStringLiteral("stylepopup"));
    catPopup = picker(QStringLiteral("catPopup"));
    leyoutTemplateButton = picker(QStringLiteral("leyoutTemplateButton"));
    timesignaturepopup = new plat::Switch(this);
    timesignaturepopup->setObjectName(QStringLiteral("timesignaturepopup"));
    timesignaturepopup->setText(QStringLiteral("4/4 (off: 3/4)"));
    form->addRow(QStringLiteral("Title"), songNameTextField);
    form->addRow(QStringLiteral("Composer"), composerTextField);
    form->addRow(QStringLiteral("Notes"), notasTextView);
    form->addRow(QStringLiteral("Tags"), tagsTextField);
    form->addRow(QStringLiteral("Category"), catPopup);
    form->addRow(QStringLiteral("Style"), stylepopup);
    form->addRow(QStringLiteral("Tempo"), tempoTextField);
    form->addRow(QStringLiteral("Meter"), timesignaturepopup);
    form->addRow(QStringLiteral("Form"), leyoutTemplateButton);
    doneButton = new plat::Button(this);
    doneButton->setObjectName(QStringLiteral("doneButton"));
    doneButton->setText(QStringLiteral("Done"));
    column->addWidget(doneButton);
    column->addStretch(1);
    connect(doneButton, &QAbstractButton::clicked, this, [this] { dismissAction(); });
    // clicked fires only when the user touches the switch, not on setChecked from loadFields or
    // selectStyle, so showing a value never changes the song's meter.
    connect(timesignaturepopup, &QCheckBox::clicked, this, [this] { changeTimeSignatureAction(); });
    // A template is picked by itemClicked, not by a row change, so loadFields' setCurrentRow(0)
    // leaves chosenFormLayout empty until the user clicks a row.
    connect(leyoutTemplateButton, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { selectTemplate(leyoutTemplateButton->row(item)); });
    // currentRowChanged also fires on programmatic changes, hence the signal blockers wherever
    // this list is refilled or set from the header.
    connect(stylepopup, &QListWidget::currentRowChanged, this, [this](int row) { selectStyle(row); });
}

void QRVProgressionMetaData::viewWillAppear(bool)
{
    leyoutTemplateButton->clear();
    // Null entries still get an empty row, so row numbers keep matching list positions.
    for (const auto& layout : formLayouts.formLayouts)
        leyoutTemplateButton->addItem(layout ? layout->name : QString());
    // The blocker lasts to the end of this method, covering loadFields too, so refilling and
    // loading never run selectStyle and overwrite the header's tempo.
    QSignalBlocker block(stylepopup);
    stylepopup->clear();
    for (const auto& style : songstyles.list)
        stylepopup->addItem(style ? style->name : QString());
    // The rows are the list's positions: the styles' own map gives them.
    styleDict = songstyles.styleDict;
    catPopup->clear();
    catPopup->addItems(QRVSongCategories::names());
    loadFields();
    chosenFormLayout.reset();
}

void QRVProgressionMetaData::loadFields()
{
    const auto song = QRVProgressions::sharedProgressions().loadedProgression;
    const auto header = song ? song->progHeader : nullptr;
    QRVLeadSheetAccess* sheet = QRVLeadSheetAccess::current();
    QRVLeadSheetViewAccess* view = sheet ? sheet->leadSheetView() : nullptr;
    songNameTextField->setText(view ? view->titleString() : header ? header->songName : QString());
    composerTextField->setText(view ? view->composerString() : header ? header->composerName : QString());
    // The switch is checked exactly when the shared meter value is 0; changeTimeSignatureAction
    // writes 0 when it is checked and 2 when it is not.
    timesignaturepopup->setChecked(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().timeSignatureInt() == 0);
    if (header) {
        // Loading is no choice of a style: its tempo stays the song's.
        QSignalBlocker block(stylepopup);
        const auto row = styleDict.find(header->styleID);
        if (row != styleDict.end())
            stylepopup->setCurrentRow(int(row->second));
    }
    tempoTextField->setText(QString::number(header ? header->tempo : 120));
    // Category rows run 0..3: catID 7 shows row 3, -2 shows row 0, and with no header row 0 shows.
    catPopup->setCurrentRow(header ? int(std::clamp<qint64>(header->catID, 0, 3)) : 0);
    leyoutTemplateButton->setCurrentRow(0);
    chosenFormLayout.reset();
    notasTextView->setText(header ? header->notas : QString());
    tagsTextField->setText(header ? header->tags : QString());
    // Meter and form stay editable only when there is no song, no functions list, or an empty one.
    const bool noChords = !song || !song->functionsList || song->functionsList->list.empty();
    timesignaturepopup->setEnabled(noChords);
    leyoutTemplateButton->setEnabled(noChords);
}

void QRVProgressionMetaData::selectTemplate(int row)
{
    // Clicks on the disabled list are ignored, so a song with chords keeps its form; rows outside
    // the layout list are ignored as well.
    if (!leyoutTemplateButton->isEnabled())
        return;
    if (row >= 0 && row < int(formLayouts.formLayouts.size()))
        chosenFormLayout = formLayouts.formLayouts[size_t(row)];
}

void QRVProgressionMetaData::selectStyle(int row)
{
    if (row < 0 || row >= int(songstyles.list.size()) || !songstyles.list[size_t(row)])
        return;
    const auto& style = songstyles.list[size_t(row)];
    // A meter missing from meterDictionary, or mapped to anything but 1, leaves the switch off.
    const auto index = meterDictionary.find(style->timeSignatureInt);
    // The switch shows the style's meter; the song's meter changes only when
    // the switch itself is touched.
    timesignaturepopup->setChecked(index != meterDictionary.end() && index->second == 1);
    tempoTextField->setText(QString::number(style->tempo));
}

void QRVProgressionMetaData::changeTimeSignatureAction()
{
    QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().setTimeSignatureInt(timesignaturepopup->isChecked() ? 0 : 2);
}

void QRVProgressionMetaData::dismissAction()
{
    dismiss(false);
}

void QRVProgressionMetaData::handOver()
{
    // Hands the fields over at once, unlike viewWillDisappear, which posts the same call.
    if (const auto call = handOverCall())
        call();
}

std::function<void()> QRVProgressionMetaData::handOverCall() const
{
    // Without a delegate the result is empty, and both callers test for that before calling.
    if (!delegate)
        return {};
    const int styleRow = stylepopup->currentRow();
    // An unselected or out-of-range style row, or a null style, sends style id 0.
    const qint64 styleID = styleRow >= 0 && styleRow < int(songstyles.list.size()) && songstyles.list[size_t(styleRow)]
        ? songstyles.list[size_t(styleRow)]->styleID
        : 0;
    // The values as the screen shows them now: the screen may be gone when
    // the call runs.
    return [receiver = delegate, title = songNameTextField->text(), composer = composerTextField->text(),
            layout = chosenFormLayout, styleID,
            tempo = QRVMasterProgressionEditor::tempoFromText(tempoTextField->text()),
            category = std::max(catPopup->currentRow(), 0), notes = notasTextView->text(), tags = tagsTextField->text(),
            told = onHandedOver] {
        // The meter is read from the shared settings when the call runs, not when the snapshot is
        // taken; the switch has already written it there.
        receiver->updateProgressionData(title, composer, layout, int(styleID), tempo,
                                        int(QRVGlobalRhythmSettings::sharedGlobalRhythmSettings().timeSignatureInt()),
                                        category, false, notes, tags);
        if (told)
            told();
    };
}

void QRVProgressionMetaData::viewWillDisappear(bool)
{
    // The call runs after the current event rather than during the dismissal.
    if (const auto call = handOverCall())
        plat::Dispatch::mainAsync(call);
}

void QRVProgressionMetaData::viewDidDisappear(bool)
{
    // Anything this screen presented is closed with it, without animation.
    if (presentedScreen())
        presentedScreen()->dismiss(false);
}
