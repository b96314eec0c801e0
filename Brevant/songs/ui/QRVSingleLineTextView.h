#pragma once
#include <QPlainTextEdit>

// The notes field of the header forms: text that takes no line breaks. A
// typed Return ends editing (focus leaves the field), and pasted text has its
// line breaks turned into spaces.
class QRVSingleLineTextView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit QRVSingleLineTextView(QWidget* parent = nullptr);
    QString text() const { return toPlainText(); }
    void setText(const QString& text) { setPlainText(flattened(text)); }
    // The text with every line break (CR, LF, CR LF, U+2028, U+2029) as a space.
    static QString flattened(const QString& text);
    // A paste (or a drop): the text with its line breaks as spaces.
    void insertFromMimeData(const QMimeData* source) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
