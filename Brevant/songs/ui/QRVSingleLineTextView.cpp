/*
 * Keeps the notes text on one line whatever way it comes in: setText and pastes pass through
 * flattened, and keyPressEvent consumes Return and Enter instead of inserting a break.
 */
#include "Brevant/songs/ui/QRVSingleLineTextView.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>

QRVSingleLineTextView::QRVSingleLineTextView(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

QString QRVSingleLineTextView::flattened(const QString& text)
{
    // CR LF is tried first as a single alternative, so a Windows line break becomes one space, not
    // two.
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"));
    QString flat = text;
    flat.replace(breaks, QStringLiteral(" "));
    return flat;
}

void QRVSingleLineTextView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        clearFocus();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void QRVSingleLineTextView::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText())
        insertPlainText(flattened(source->text()));
}
