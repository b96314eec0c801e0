/*
 * Builds and runs the lead sheet editor's tool panel. The constructor lays out three panes from
 * the static tool table, each tool an image button with a clickable caption button below it, plus
 * a key-chooser row. viewWillAppear copies the pressed spot from the lead sheet and shows only the
 * panes and rows that fit it. A press stores the tool's id in the shared slash-staff settings and,
 * after the current event, either selects the pressed beat or asks the sheet to apply the tool to
 * the pressed side of the bar. Ids reach the buttons as a "tag" property, which assignToolTags
 * sets each time the panel shows.
 */
#include "Brevant/songs/ui/QRVProgressionEditorToolBarController.h"

#include "Brevant/controls/ui/QRVCellFiles.h"
#include "Brevant/controls/ui/QRVControllerManagerAccess.h"
#include "Brevant/controls/ui/QRVLeadSheetAccess.h"
#include "Brevant/controls/ui/QRVLeadSheetViewAccess.h"
#include "Brevant/controls/ui/QRVOnOffButtonTwoImages.h"
#include "Brevant/instruments/QRVKeyChooser.h"
#include "Brevant/map/QRVModulationMaster.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/slashstaff/QRVSlashNotaStaff.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Brevant/songs/ui/QRVMasterProgressionEditor.h"
#include "Chordwell/settings/QRVGlobalMMSettings.h"
#include "Chordwell/settings/QRVGlobalMusicSettings.h"
#include "Platform/foundation/Dispatch.h"
#include "Platform/graphics/FontRegistry.h"
#include "Platform/graphics/SystemColors.h"
#include "Platform/graphics/SystemSymbols.h"
#include "Platform/ui/Button.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

using Pane = QRVProgressionEditorToolBarController::Pane;

// The shared view settings hold the current tool id (curToolID) and curNoteIndex, which this panel
// reads and writes.
QRVSlashStaffViewSettigs& settings()
{
    return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs();
}

// Picks current() or currentIfCreated() by create; when that gives no access object the result is
// null, and every caller checks for it.
QRVLeadSheetViewAccess* sheet(bool create)
{
    QRVLeadSheetAccess* access = create ? QRVLeadSheetAccess::current() : QRVLeadSheetAccess::currentIfCreated();
    return access ? access->leadSheetView() : nullptr;
}

// How a tool button is drawn: a notation-font glyph (SMuFL code points of
// the "Opus" font), a word in the text font, or one of the program's
// symbols.
struct Picture {
    QString glyphs;
    QString word;
    // Null unless the tool is drawn from a system symbol; drawPicture tries a non-null name first.
    const char* symbol;
};

// Looks the picture up by the tool button's name; an unknown name gets a value-initialised Picture
// with empty strings and a null symbol, which drawPicture turns into a fully transparent image.
Picture pictureOf(const QString& name)
{
    static const QHash<QString, Picture> pictures{
        {"startRepeatButton", {QString(QChar(0xE040)), {}, nullptr}},
        {"increaseRepeatButton", {QString(QChar(0xE041)), QStringLiteral("+1"), nullptr}},
        {"decreaseRepatButton", {QString(QChar(0xE041)), QStringLiteral("\u22121"), nullptr}},
        {"doubleBarlineButton", {QString(QChar(0xE031)), {}, nullptr}},
        {"endBarlineButton", {QString(QChar(0xE032)), {}, nullptr}},
        {"segnoButton", {QString(QChar(0xE047)), {}, nullptr}},
        {"codaButton", {QString(QChar(0xE048)), {}, nullptr}},
        {"dscButton", {QString(QChar(0xE045)), QStringLiteral("\u2192") + QChar(0xE048), nullptr}},
        {"dsfButton", {QString(QChar(0xE045)), QStringLiteral("Fine"), nullptr}},
        {"alCodaButton", {{}, QStringLiteral("To ") + QChar(0xE048), nullptr}},
        {"fineButton", {{}, QStringLiteral("Fine"), nullptr}},
        {"firstEdningButton", {{}, QStringLiteral("1."), nullptr}},
        {"rehearsalButton", {{}, QStringLiteral("A\u2192G"), nullptr}},
        {"siccorsButton", {{}, {}, "scissors"}},
        {"splitSystemDownButton", {{}, {}, "system.break.down"}},
        {"splitSystemUpButton", {{}, {}, "system.break.up"}},
        {"leftBarlineEraseButton", {{}, {}, "barline.erase.left"}},
        {"rightBarlineEraseButton", {{}, {}, "barline.erase.right"}},
        {"eraseChordButton", {{}, {}, "chord.erase"}},
        {"insertBeatButton", {{}, {}, "beat.insert"}},
        {"deleteBeatButton", {{}, {}, "beat.delete"}},
    };
    return pictures.value(name);
}

// The picture of a tool, white on transparent, 40 x 40 points at 2x.
QImage drawPicture(const QString& name)
{
    const Picture picture = pictureOf(name);
    // A symbol that loads is returned at once, tinted white; if the lookup fails the code falls
    // through, and since symbol pictures have no glyphs and no word, the result is a blank
    // transparent image.
    if (picture.symbol)
        if (auto image = plat::SystemSymbols::image(QString::fromLatin1(picture.symbol), 28.0))
            return plat::SystemSymbols::tinted(*image, Qt::white);
    QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::white);
    // Either font may be missing: without the notation font the glyph step is skipped and words
    // fall back to the text font; a missing text font becomes a default QFont.
    const auto notation = plat::FontRegistry::shared().font(QStringLiteral("Opus"), 26);
    QFont text = plat::FontRegistry::shared().font(QStringLiteral("Times New Roman"), 15).value_or(QFont());
    text.setItalic(true);
    text.setBold(true);
    QRectF area(0, 0, 80, 80);
    // Glyph alone: 64 px, centred in the whole 80 x 80 image. Glyph with a word, as in
    // "increaseRepeatButton": 48 px in the top 52 px, and the word then goes into the strip from y
    // 46 to 80, overlapping the glyph's box by 6 px.
    if (!picture.glyphs.isEmpty() && notation) {
        QFont glyphFont = *notation;
        glyphFont.setPixelSize(picture.word.isEmpty() ? 64 : 48);
        painter.setFont(glyphFont);
        const QRectF glyphArea = picture.word.isEmpty() ? area : QRectF(0, 0, 80, 52);
        painter.drawText(glyphArea, Qt::AlignCenter, picture.glyphs);
        area = picture.word.isEmpty() ? area : QRectF(0, 46, 80, 34);
    }
    if (!picture.word.isEmpty()) {
        // Coda signs inside words come from the notation font.
        QString word = picture.word;
        // Any character at or above U+E000, where the notation glyphs sit, puts the whole word in
        // the notation font. For example, "dscButton" has a glyph plus a word of an arrow and a
        // coda sign, so its word is set in the notation font at 24 px. "fineButton" has a word
        // only, so it is set in the bold italic text font at 28 px.
        const bool hasGlyph = std::any_of(word.begin(), word.end(), [](QChar c) { return c.unicode() >= 0xE000; });
        if (hasGlyph && notation) {
            QFont mixed = *notation;
            mixed.setPixelSize(picture.glyphs.isEmpty() ? 34 : 24);
            painter.setFont(mixed);
        } else {
            text.setPixelSize(picture.glyphs.isEmpty() ? 28 : 22);
            painter.setFont(text);
        }
        painter.drawText(area, Qt::AlignCenter, word);
    }
    painter.end();
    return image;
}

} // namespace

// Within each pane, the table's order is the order of the buttons. Ids are not unique (both
// erase-marks tools are 11) and don't follow table order. The beat pane's ids 12, 19 and 20 are
// the ones runSelectedTool treats as beat tools.
const std::vector<QRVProgressionEditorToolBarController::Tool>& QRVProgressionEditorToolBarController::tools()
{
    // The marks that start a bar sit in the pane of the barline's left side
    // (the press before the bar's first beat), those that end a bar in the
    // right side's pane.
    static const std::vector<Tool> list{
        {1, "startRepeatButton", "Start repeat", Pane::left},
        {4, "firstEdningButton", "1st ending", Pane::left},
        {10, "segnoButton", "Segno", Pane::left},
        {9, "codaButton", "Coda", Pane::left},
        {18, "rehearsalButton", "Section A-G", Pane::left},
        {11, "leftBarlineEraseButton", "Erase marks", Pane::left},
        {2, "increaseRepeatButton", "Repeat +1", Pane::right},
        {17, "decreaseRepatButton", "Repeat \u22121", Pane::right},
        {3, "doubleBarlineButton", "Double bar", Pane::right},
        {13, "endBarlineButton", "Final bar", Pane::right},
        {7, "fineButton", "Fine", Pane::right},
        {5, "dsfButton", "D.S. al Fine", Pane::right},
        {6, "dscButton", "D.S. al Coda", Pane::right},
        {8, "alCodaButton", "To Coda", Pane::right},
        {16, "siccorsButton", "Break here", Pane::right},
        {14, "splitSystemDownButton", "Break down", Pane::right},
        {15, "splitSystemUpButton", "Break up", Pane::right},
        {11, "rightBarlineEraseButton", "Erase marks", Pane::right},
        {12, "eraseChordButton", "Erase chord", Pane::note},
        {20, "insertBeatButton", "Insert beat", Pane::note},
        {19, "deleteBeatButton", "Delete beat", Pane::note},
    };
    return list;
}

QRVProgressionEditorToolBarController::QRVProgressionEditorToolBarController(QWidget* parent)
    : plat::Screen(parent)
{
    setObjectName(QStringLiteral("QRVProgressionEditorToolBarController"));
    setModalPresentationStyle(PresentationStyle::OverCurrentContext);
    build();
}

void QRVProgressionEditorToolBarController::build()
{
    // The outer column pushes the framed panel to the bottom with a stretch and leaves 24 px below
    // it; the row's two stretches centre it horizontally.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    containerView = new QFrame(this);
    containerView->setObjectName(QStringLiteral("containerView"));
    containerView->setStyleSheet(QStringLiteral("QFrame#containerView { background: rgb(38,38,42); border: 1px solid "
                                                "rgba(211,211,211,204); border-radius: 8px; }"
                                                " QLabel { color: white; }"));
    row->addWidget(containerView);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addSpacing(24);

    auto* column = new QVBoxLayout(containerView);
    column->setContentsMargins(12, 8, 12, 10);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Chord chart tools"), containerView);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    top->addWidget(title);
    top->addStretch(1);
    dismissButton = new plat::Button(containerView);
    dismissButton->setObjectName(QStringLiteral("dismissButton"));
    dismissButton->setText(QStringLiteral("Done"));
    dismissButton->setToolTip(QStringLiteral("Close the tools"));
    top->addWidget(dismissButton);
    column->addLayout(top);
    connect(dismissButton, &QAbstractButton::clicked, this, [this] { dismissAction(); });

    // Each pane is a caption above a grid. The loop below reaches the grid as item 1 of the pane's
    // column, so the caption must stay item 0 and nothing may be inserted before the grid.
    const auto makePane = [this, column](const QString& name, const QString& caption) {
        auto* pane = new QWidget(containerView);
        pane->setObjectName(name);
        auto* paneColumn = new QVBoxLayout(pane);
        paneColumn->setContentsMargins(0, 0, 0, 0);
        paneColumn->setSpacing(2);
        auto* label = new QLabel(caption, pane);
        label->setStyleSheet(QStringLiteral("color: lightgray; font-size: 11px;"));
        paneColumn->addWidget(label);
        auto* grid = new QGridLayout;
        grid->setSpacing(4);
        paneColumn->addLayout(grid);
        column->addWidget(pane);
        return pane;
    };
    leftView = makePane(QStringLiteral("leftView"), QStringLiteral("Start of the bar"));
    rightView = makePane(QStringLiteral("rightView"), QStringLiteral("End of the bar"));
    noteView = makePane(QStringLiteral("noteView"), QStringLiteral("Beat"));
    // Counts buttons per pane so that each pane fills its own grid from the first cell.
    std::map<Pane, int> counts;
    for (const Tool& tool : tools()) {
        QWidget* pane = tool.pane == Pane::left ? leftView.data()
            : tool.pane == Pane::right          ? rightView.data()
                                                : noteView.data();
        auto* grid = static_cast<QGridLayout*>(static_cast<QVBoxLayout*>(pane->layout())->itemAt(1)->layout());
        const int index = counts[tool.pane]++;
        // Nine tools per row, and each tool takes two grid rows (picture, then caption). Example:
        // the right pane's tenth tool, index 9, "splitSystemDownButton", lands in column 0, with
        // its button in grid row 2 and its caption in row 3.
        const int gridColumn = index % 9;
        const int gridRow = (index / 9) * 2;
        const QString name = QString::fromLatin1(tool.name);
        auto* button = new plat::Button(pane);
        button->setObjectName(name);
        button->setNormalImage(drawPicture(name), false);
        button->setImageScaledToFit(true);
        button->setFixedSize(48, 44);
        button->setToolTip(QString::fromUtf8(tool.label));
        auto* label = new plat::Button(pane);
        // The caption button's name is the tool name with "l" in front; assignToolTags and
        // toolButton rely on this pattern.
        label->setObjectName(QStringLiteral("l") + name);
        label->setText(QString::fromUtf8(tool.label));
        label->setTitleColor(Qt::lightGray);
        label->setFont(plat::FontRegistry::systemFont(9));
        label->setFixedSize(84, 16);
        grid->addWidget(button, gridRow, gridColumn, Qt::AlignHCenter);
        grid->addWidget(label, gridRow + 1, gridColumn, Qt::AlignHCenter);
        // Both the picture and its caption run the tool. Both are kept in toolButtons so
        // assignToolTags can tag them; an entry becomes null if its button is deleted.
        for (plat::Button* b : {button, label}) {
            toolButtons.push_back(b);
            connect(b, &QAbstractButton::clicked, this, [this, b] { executeSelectedToolAction(b); });
        }
    }

    modulationTitleLabel = new QLabel(containerView);
    modulationTitleLabel->setObjectName(QStringLiteral("modulationTitleLabel"));
    column->addWidget(modulationTitleLabel);
    keyboardContainerView = new QWidget(containerView);
    keyboardContainerView->setObjectName(QStringLiteral("keyboardContainerView"));
    auto* keyRow = new QHBoxLayout(keyboardContainerView);
    keyRow->setContentsMargins(0, 0, 0, 0);
    // The keyboard is made from a view registered under this name. If it is not a QRVKeyChooser,
    // keyView stays null: viewDidLoad and refreshKeyControls then skip it, and chosenKey falls
    // back to the map's root.
    QWidget* keys = QRVCellFiles::instantiateView(QStringLiteral("QRVMapKeyKeyboard"), keyboardContainerView);
    keyView = dynamic_cast<QRVKeyChooser*>(keys);
    keys->setFixedSize(260, 64);
    keyRow->addWidget(keys);
    flatSharpsButton = new QRVOnOffButtonTwoImages(keyboardContainerView);
    flatSharpsButton->setObjectName(QStringLiteral("flatSharpsButton"));
    flatSharpsButton->setToolTip(QStringLiteral("Sharps or flats"));
    flatSharpsButton->setFixedSize(36, 36);
    majorMinorButton = new QRVOnOffButtonTwoImages(keyboardContainerView);
    majorMinorButton->setObjectName(QStringLiteral("majorMinorButton"));
    majorMinorButton->setToolTip(QStringLiteral("Major or minor"));
    majorMinorButton->setFixedSize(36, 36);
    keyRow->addWidget(flatSharpsButton);
    keyRow->addWidget(majorMinorButton);
    keyRow->addStretch(1);
    column->addWidget(keyboardContainerView);
    // Each toggle flips its button and then inserts a modulation at once with the new key.
    connect(flatSharpsButton, &QAbstractButton::clicked, this, [this] { toggleEnharmonic(); });
    connect(majorMinorButton, &QAbstractButton::clicked, this, [this] { toggleMajorMinor(); });
}

plat::Button* QRVProgressionEditorToolBarController::toolButton(const QString& name) const
{
    // Searches all descendants of the frame by object name, so it finds a picture button by its
    // tool name and a caption by its "l" name; it returns null when the frame is gone or no button
    // has that name.
    return containerView ? containerView->findChild<plat::Button*>(name) : nullptr;
}

void QRVProgressionEditorToolBarController::viewDidLoad()
{
    // Making the panel the chooser's delegate is what routes key presses to keyboardKeyTouched;
    // the chooser starts out showing the map's current root.
    if (keyView) {
        keyView->setChooserDelegate(this);
        keyView->configureKeys(60, 71, false);
        keyView->showKey(QRVGlobalMusicSettings::sharedGlobalMusicSettings()->rootMod12());
    }
}

void QRVProgressionEditorToolBarController::assignToolTags()
{
    // A label button is named after its tool button with "l" in front (and
    // some tool names begin with "l" themselves).
    for (const auto& button : toolButtons) {
        if (!button)
            continue;
        const QString name = button->objectName();
        for (const Tool& tool : tools()) {
            const QString toolName = QString::fromLatin1(tool.name);
            // Names must match exactly or as "l" plus the tool name, so a tool whose name itself
            // begins with "l", such as "leftBarlineEraseButton", is not confused: its caption is
            // "lleftBarlineEraseButton". The loop does not stop at a match, but with unique names
            // only one tool matches.
            if (name == toolName || name == QStringLiteral("l") + toolName)
                button->setProperty("tag", tool.id);
        }
    }
}

void QRVProgressionEditorToolBarController::viewWillAppear(bool)
{
    // Tags are set again each time the panel shows, before any press can read them in
    // executeSelectedToolAction.
    assignToolTags();
    // Cleared first, so that when no sheet is found no pane shows a stale spot.
    lastClickResultado = {};
    QRVSlashStaffViewSettigs& sss = settings();
    // Unlike the tool actions, which only use an existing sheet, this call may create the sheet
    // access.
    QRVLeadSheetViewAccess* view = sheet(true);
    qint64 n = 0;
    bool beatHoldsChord = false;
    if (view) {
        const auto tap = view->lastClick();
        lastClickResultado = ClickResult{tap.noteIndex, tap.bar, tap.left};
        n = qint64(view->notes().size());
        const qint64 c = sss.curNoteIndex;
        // True unless some note after the current one holds a chord. Example: with 8 notes and
        // curNoteIndex 5, notes 6 and 7 are checked. At the last note (5 of 6) nothing is checked
        // and the flag stays true. With curNoteIndex -1, every note is checked.
        isCurNoteLastNonNil = true;
        if (c < n - 1)
            for (qint64 i = std::max<qint64>(c + 1, 0); i < n; ++i)
                if (view->notes()[size_t(i)]->functionWI) {
                    isCurNoteLastNonNil = false;
                    break;
                }
        // Picks the row's title: a chord on the current beat means a pivot-chord modulation,
        // otherwise a direct one. An index outside 0..n-1 counts as no chord.
        beatHoldsChord = c >= 0 && c < n && view->notes()[size_t(c)]->functionWI;
    }
    modulationTitleLabel->setText(beatHoldsChord ? QStringLiteral("Insert a pivot-chord modulation")
                                                 : QStringLiteral("Insert a direct modulation"));
    // A pressed bar shows only the pane of the pressed side; with no bar, both barline panes hide.
    // The beat pane shows whenever a note index was pressed, whether or not a bar was.
    const bool barTapped = lastClickResultado.bar.has_value();
    rightView->setHidden(!barTapped || lastClickResultado.left);
    leftView->setHidden(!barTapped || !lastClickResultado.left);
    noteView->setHidden(!lastClickResultado.noteIndex.has_value());
    modulationTitleLabel->setHidden(!isCurNoteLastNonNil);
    keyboardContainerView->setHidden(!isCurNoteLastNonNil);
    const auto gms = QRVGlobalMusicSettings::sharedGlobalMusicSettings();
    flatSharpsButton->setup(QStringLiteral("sharpson"), QStringLiteral("flatson"), true, gms->isSharps(), false,
                            Qt::white, Qt::lightGray);
    // The two house pictures are symbols, not asset images.
    majorMinorButton->setupOnSymbol(QStringLiteral("house.circle.fill"), QStringLiteral("house"), true,
                                    gms->mapIsInMinor(), true, Qt::white, Qt::lightGray);
    // Runs after both setups, so the buttons' selection follows the shared key in curKeySM and the
    // chooser shows the map's root.
    refreshKeyControls();
    // Keeps the frame above the panel's other child widgets.
    containerView->raise();
}

void QRVProgressionEditorToolBarController::viewWillDisappear(bool)
{
    // Tells the controller manager, if one exists, that the panel is closed. Clearing the tool id
    // means no tool stays selected after the panel goes.
    if (QRVControllerManagerAccess* manager = QRVControllerManagerAccess::shared())
        manager->setToolBarOpen(false);
    settings().curToolID = 0;
}

void QRVProgressionEditorToolBarController::viewDidDisappear(bool)
{
    // Anything this panel presented is closed with it, without animation.
    if (presentedScreen())
        presentedScreen()->dismiss(false);
}

void QRVProgressionEditorToolBarController::dismissAction()
{
    dismiss(true);
}

QRVMapKeySharpsMinor QRVProgressionEditorToolBarController::chosenKey() const
{
    // Without a key chooser (no screens registered) the map's key stays.
    const qint64 root = keyView ? keyView->chosenRootMod12()
                                : QRVGlobalMusicSettings::sharedGlobalMusicSettings()->rootMod12();
    // A selected flat/sharp button gives accID 1 and an unselected one gives -1.
    // refreshKeyControls applies the same test in reverse (accID == 1 selects it), so showing the
    // key and reading it back agree.
    return QRVMapKeySharpsMinor(root, flatSharpsButton->isSelected() ? 1 : -1,
                                majorMinorButton->isSelected());
}

void QRVProgressionEditorToolBarController::refreshKeyControls()
{
    // The buttons follow the key in the shared music-mode settings, while the chooser follows the
    // root from the global music settings: two separate shared objects.
    const QRVMapKeySharpsMinor key = QRVGlobalMMSettings::sharedGlobalMMSettings()->curKeySM;
    flatSharpsButton->setSelected(key.accID == 1);
    flatSharpsButton->updateTint();
    majorMinorButton->setSelected(key.mapIsInMinor);
    majorMinorButton->updateTint();
    if (keyView)
        keyView->showKey(QRVGlobalMusicSettings::sharedGlobalMusicSettings()->rootMod12());
}

void QRVProgressionEditorToolBarController::executeSelectedToolAction(plat::Button* sender)
{
    if (!sender)
        return;
    // The tag comes from assignToolTags; a button without one reads as 0, the same id
    // viewWillDisappear stores.
    settings().curToolID = sender->property("tag").toInt();
    QPointer<QRVProgressionEditorToolBarController> self(this);
    // The tool runs after the current event; the QPointer drops the call if the panel was deleted
    // in between.
    plat::Dispatch::mainAsync([self] {
        if (self)
            self->runSelectedTool();
    });
}

void QRVProgressionEditorToolBarController::runSelectedTool()
{
    // Only an existing sheet is used; with none, nothing happens.
    QRVLeadSheetViewAccess* view = sheet(false);
    if (!view)
        return;
    const qint64 tool = settings().curToolID;
    // Id 0 (left by viewWillDisappear or by an untagged button) and the beat pane's ids 12, 19 and
    // 20 only select the pressed note. For example, with noteIndex 3 and 10 notes, note 3 is
    // selected; with noteIndex 10, nothing happens.
    const bool beatTool = tool == 0 || tool == 12 || tool == 19 || tool == 20;
    if (beatTool) {
        if (!lastClickResultado.noteIndex)
            return;
        const qint64 n = *lastClickResultado.noteIndex;
        if (n < 0 || n >= qint64(view->notes().size()))
            return;
        view->selectNote(n);
        return;
    }
    // Barline tools need a pressed bar, and they pass on which side of it was pressed.
    if (!lastClickResultado.bar)
        return;
    // The sheet marks the song unsaved once a bar has changed.
    view->applyCurrentTool(*lastClickResultado.bar, lastClickResultado.left);
}

void QRVProgressionEditorToolBarController::toggleEnharmonic()
{
    flatSharpsButton->setSelected(!flatSharpsButton->isSelected());
    flatSharpsButton->updateTint();
    insertModulation();
}

void QRVProgressionEditorToolBarController::toggleMajorMinor()
{
    majorMinorButton->setSelected(!majorMinorButton->isSelected());
    majorMinorButton->updateTint();
    insertModulation();
}

void QRVProgressionEditorToolBarController::keyboardKeyTouched(qint64 key)
{
    // Set on every key press, even when the key is unchanged and no modulation is inserted.
    settings().needsToRecreateMidiGrooves = true;
    if (key != QRVGlobalMusicSettings::sharedGlobalMusicSettings()->curMapKey())
        insertModulation();
}

void QRVProgressionEditorToolBarController::insertModulation()
{
    // A modulation needs a pressed beat that still exists on the sheet.
    if (!lastClickResultado.noteIndex)
        return;
    QRVLeadSheetViewAccess* view = sheet(false);
    const qint64 n = *lastClickResultado.noteIndex;
    if (!view || n < 0 || n >= qint64(view->notes().size()))
        return;
    const auto chord = view->notes()[size_t(n)]->functionWI;
    QString rootName, chordType;
    QRVModulationMaster& modulation = QRVModulationMaster::sharedModulationMaster();
    // With a chord on the beat, its root and chord-symbol text are checked for a pivot function in
    // the chosen key. The text comes from the pivot pair when realPivotF is set and that pair
    // exists, else from the plain pair. A result below 1 shows a message and inserts nothing. An
    // empty beat skips this search and passes empty names on.
    if (chord) {
        rootName = chord->rootLSAcc;
        chordType = chord->realPivotF && chord->realPivotPair ? chord->realPivotPair->chordSymbolNormalText
                                                              : chord->realPair.chordSymbolNormalText;
        if (modulation.findPivotFunction(rootName, chordType, chosenKey()) < 1) {
            modulationTitleLabel->setText(QStringLiteral("No pivot chord found"));
            return;
        }
    }
    modulationTitleLabel->setText(QStringLiteral("Close panel & enter new chord"));
    // chosenKey is read a second time here; nothing between the two reads changes the buttons.
    modulation.insertPivotModulation(chosenKey(), rootName, chordType);
}
