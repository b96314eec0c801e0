#pragma once
#include <QObject>
#include <QString>

class QLabel;
class QWidget;

namespace plat {

// Text in labels and tooltips is shown as it stands. A file name, a song
// title or a recognised word may hold "<font ...>" or "<a href=...>": Qt
// would render such text as markup (and a message box would open its links),
// so every label left on automatic text format becomes plain text when it is
// first shown, and a tooltip that looks like markup is shown escaped. A
// widget whose own text is markup written by the program sets its label's
// format to rich text itself, or is marked with allowRichText().
//
// The program's Application installs the policy; install() may be called
// again and installs it once.
class PlainTextPolicy : public QObject {
    Q_OBJECT
public:
    static void install();
    static bool isInstalled();
    // The widget's label text or tooltip is markup of the program's own.
    static void allowRichText(QWidget* widget);
    // Makes a label plain text now (unless it was set to rich text or marked):
    // no markup rendered, no link followed.
    static void applyTo(QLabel* label);
    // What a tooltip with this text shows, as the tooltip's own markup: the
    // text escaped when Qt would take it for markup, else the text itself.
    static QString shownToolTip(const QString& tip);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PlainTextPolicy() = default;
};

} // namespace plat
