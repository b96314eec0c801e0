/*
 * Builds a grid of 34 text keys plus a Hide key, each text key identified by its index into
 * bStrings, which also indexes the named button fields and buttonsArray. A click calls
 * pressedAction with that index, and the delegate gets the key's text or a hide request; the view
 * edits no text itself. insertKeyText is the static helper a delegate uses to apply a key's text
 * to a text box, and intrinsicHeight fixes the height through sizeHint and a minimum height.
 */
#include "Brevant/input/ui/QRVKeyboardInputView.h"

#include "Brevant/input/QRVInputKeyboardViewDelegate.h"

#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

// The index is the key's tag, so this order must match the outlets list and rows in loadInterface.
// Index 27 inserts a space after ")", 30 a space before "-", 29 a space, 33 a line break, and 8 is
// the DEL command.
QRVKeyboardInputView::QRVKeyboardInputView(QWidget* parent)
    : QWidget(parent)
    , bStrings{"1", "2", "3", "4",    "5", "6",   "7",   "9",   "DEL", "A", "B",  "C", "D", "E",  "F", "G", "/",
               "b", "#", "m", "maj7", "o", "aug", "sus", "add", "(",   ",", ") ", "R", " ", " -", "|", ":", "\n"}
{
    loadInterface();
}

void QRVKeyboardInputView::loadInterface()
{
    contentView = new QWidget(this);
    contentView->setObjectName(QStringLiteral("keyboardContent"));
    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(contentView, 0, 0);
    auto* grid = new QGridLayout(contentView);
    grid->setSpacing(4);
    grid->setContentsMargins(6, 6, 6, 6);
    setStyleSheet(QStringLiteral("QRVKeyboardInputView { background: #2b2b2b; }"
                                 "QPushButton { background: #4a4a4a; color: #f0f0f0; border: none;"
                                 " border-radius: 5px; font-size: 16px; min-height: 40px; }"
                                 "QPushButton:pressed { background: #6a6a6a; }"));

    // outlets[i] must be the field for bStrings[i], since each new button is stored through it.
    QPointer<QPushButton>* outlets[] = {
        &button1, &button2,     &button3,     &button4,       &button5,      &button6,     &button7,
        &button9, &buttonDEL,   &buttonA,     &buttonB,       &buttonC,      &buttonD,     &buttonE,
        &buttonF, &buttonG,     &buttonSlash, &buttonFlat,    &buttonSharp,  &buttonm,     &buttonMaj,
        &buttono, &buttonAug,   &buttonSus,   &buttonAdd,     &buttonOpenP,  &buttonComma, &buttonCloseP,
        &buttonR, &buttonSpace, &buttonDash,  &buttonBarLine, &buttonRepeat, &buttonEnter,
    };
    // Captions where the key's text does not show itself.
    auto caption = [this](int i) {
        switch (i) {
        case 8:
            return QStringLiteral("\u232B");
        case 27:
            return QStringLiteral(")");
        case 29:
            return QStringLiteral("space");
        case 30:
            return QStringLiteral("-");
        case 33:
            return QStringLiteral("\u23CE");
        default:
            return bStrings[i];
        }
    };
    // Rows: digits and delete; roots, slash and accidentals; chord words
    // and tensions; the chart's marks.
    const std::vector<std::vector<int>> rows = {
        {0, 1, 2, 3, 4, 5, 6, 7, 8},
        {9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
        {19, 20, 21, 22, 23, 24, 25, 26, 27},
        {28, 29, 30, 31, 32, 33},
    };
    // Every index 0 to 33 appears in exactly one row (9 + 10 + 9 + 6 keys), so each slot gets
    // filled.
    buttonsArray.assign(34, nullptr);
    for (size_t r = 0; r < rows.size(); ++r) {
        int column = 0;
        for (int i : rows[r]) {
            auto* button = new QPushButton(caption(i), contentView);
            button->setObjectName(QStringLiteral("key%1").arg(i));
            button->setProperty("tag", i);
            // Keys never take focus, so clicking one leaves the text box focused with its cursor
            // in place.
            button->setFocusPolicy(Qt::NoFocus);
            // The space key spans three columns; in the last row keys 28 to 33 take columns 0,
            // 1-3, 4, 5, 6 and 7, leaving 8 and 9 for Hide.
            const int span = i == 29 ? 3 : 1;
            grid->addWidget(button, int(r), column, 1, span);
            column += span;
            connect(button, &QPushButton::clicked, this, [this, i] { pressedAction(i); });
            *outlets[i] = button;
            buttonsArray[size_t(i)] = button;
        }
    }
    hideButton = new QPushButton(QStringLiteral("Hide"), contentView);
    hideButton->setObjectName(QStringLiteral("hideKeyboard"));
    hideButton->setToolTip(QStringLiteral("Hide the chord keyboard"));
    hideButton->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(hideButton, 3, 8, 1, 2);
    connect(hideButton, &QPushButton::clicked, this, [this] { hideKeyboardAction(); });
}

QSize QRVKeyboardInputView::sizeHint() const
{
    return {QWidget::sizeHint().width(), int(intrinsicHeight)};
}

void QRVKeyboardInputView::invalidateIntrinsicContentSize()
{
    // The minimum height keeps layouts from squeezing the keyboard below intrinsicHeight.
    setMinimumHeight(int(intrinsicHeight));
    updateGeometry();
}

void QRVKeyboardInputView::pressedAction(int tag)
{
    // A missing delegate or a tag outside the key list is ignored.
    if (delegate && tag >= 0 && tag < bStrings.size())
        delegate->keyPressed(bStrings[tag]);
}

void QRVKeyboardInputView::hideKeyboardAction()
{
    if (delegate)
        delegate->hideKeyboard();
}

void QRVKeyboardInputView::insertKeyText(const QString& key, QPlainTextEdit* into)
{
    if (!into)
        return;
    QTextCursor cursor = into->textCursor();
    // With a selection, DEL removes it; otherwise it removes the character before the cursor, and
    // at the start of the text it does nothing.
    if (key == QLatin1String("DEL")) {
        if (cursor.hasSelection())
            cursor.removeSelectedText();
        else if (cursor.position() > 0)
            cursor.deletePreviousChar();
    } else {
        // Replaces any selection and leaves the cursor after the inserted text.
        cursor.insertText(key);
    }
    // The edited copy of the cursor is set back so the box shows the new position.
    into->setTextCursor(cursor);
}
