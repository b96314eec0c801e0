/*
 * Tracks whether the user is typing by watching the application's focus. Once registered, each
 * focus change sets the shared watcher's flag from whether the newly focused widget takes typed
 * text. endEditing clears the focus inside a given view, which fires a focus change and lowers the
 * flag.
 */
#include "Brevant/songs/ui/QRVKeyboardTextMaster.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

QRVKeyboardTextMaster& QRVKeyboardTextMaster::shared()
{
    static QRVKeyboardTextMaster master;
    return master;
}

void QRVKeyboardTextMaster::registerForKeyboardNotifications()
{
    // The flag is set only once an application exists, so a call made before that can be repeated
    // later; after it, a second call never adds a second connection.
    if (registered || !qApp)
        return;
    registered = true;
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
    // The widget already focused when registration happens counts at once instead of waiting for
    // the next change.
    focusChanged(QApplication::focusWidget());
}

void QRVKeyboardTextMaster::focusChanged(QWidget* now)
{
    if (isTextWidget(now))
        handleShow();
    else
        handleHide();
}

bool QRVKeyboardTextMaster::isTextWidget(const QWidget* widget)
{
    if (!widget)
        return false;
    if (auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return false;
}

void QRVKeyboardTextMaster::endEditing(QWidget* view)
{
    QWidget* focused = QApplication::focusWidget();
    if (view && focused && (focused == view || view->isAncestorOf(focused)))
        focused->clearFocus();
}
