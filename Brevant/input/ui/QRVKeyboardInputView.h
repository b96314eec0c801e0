#pragma once
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <vector>

class QPlainTextEdit;
class QPushButton;
class QRVInputKeyboardViewDelegate;

// The on-screen keyboard of the chord-chart notation: roots A-G, accidentals,
// chord words, extensions, parentheses, barlines, repeats, section marks,
// dashes, spaces, line breaks and delete. A key edits nothing itself: it
// hands its text to the delegate, which inserts it with insertKeyText.
class QRVKeyboardInputView : public QWidget {
    Q_OBJECT
public:
    explicit QRVKeyboardInputView(QWidget* parent = nullptr);

    QRVInputKeyboardViewDelegate* delegate = nullptr;
    QPointer<QWidget> contentView;
    qreal intrinsicHeight = 240;
    // The text of each key by key index.
    const QStringList bStrings;
    // The 34 keys in key-index order (tag = index).
    std::vector<QPointer<QPushButton>> buttonsArray;
    QPointer<QPushButton> button1, button2, button3, button4, button5, button6, button7, button9, buttonDEL, buttonA,
        buttonB, buttonC, buttonD, buttonE, buttonF, buttonG, buttonSlash, buttonFlat, buttonSharp, buttonm, buttonMaj,
        buttono, buttonAug, buttonSus, buttonAdd, buttonOpenP, buttonComma, buttonCloseP, buttonR, buttonSpace,
        buttonDash, buttonBarLine, buttonRepeat, buttonEnter;
    QPointer<QPushButton> hideButton;

    QSize sizeHint() const override;
    void invalidateIntrinsicContentSize();

    void pressedAction(int tag);
    void hideKeyboardAction();

    // The insertion rule: "DEL" removes the selection, else the character
    // before the cursor; any other key replaces the selection (or goes in at
    // the cursor) and leaves the cursor after it.
    static void insertKeyText(const QString& key, QPlainTextEdit* into);

private:
    void loadInterface();
};
