/*
 * An application-wide event filter, created once by install() and parented to the application,
 * shows text in labels and tooltips as typed rather than as markup. Labels are switched to plain
 * text when they are polished, and tooltips that look like markup are shown escaped. A dynamic
 * property on each widget records the opt-out set by allowRichText(), and the label path and the
 * tooltip path both check it before acting. The instance is held through a guarded pointer, so
 * isInstalled() turns false once the filter object is destroyed.
 */
#include "Platform/ui/PlainTextPolicy.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QTextDocument>
#include <QToolTip>

namespace plat {

namespace {
// allowRichText() sets this dynamic property to true; a widget without it reads as false through
// toBool().
const char* const kRichTextProperty = "platAllowsRichText";

// The QPointer clears itself when the policy object is deleted, for example together with the
// application.
QPointer<PlainTextPolicy>& installedPolicy()
{
    static QPointer<PlainTextPolicy> policy;
    return policy;
}

bool allowsRichText(const QWidget* widget)
{
    return widget->property(kRichTextProperty).toBool();
}
} // namespace

void PlainTextPolicy::install()
{
    // A second call returns early. So does a call made before a QApplication exists, since qApp is
    // both the policy's parent and its filter host.
    if (installedPolicy() || !qApp)
        return;
    auto* policy = new PlainTextPolicy;
    policy->setParent(qApp);
    qApp->installEventFilter(policy);
    installedPolicy() = policy;
}

bool PlainTextPolicy::isInstalled()
{
    return !installedPolicy().isNull();
}

void PlainTextPolicy::allowRichText(QWidget* widget)
{
    if (widget)
        widget->setProperty(kRichTextProperty, true);
}

void PlainTextPolicy::applyTo(QLabel* label)
{
    // Only labels on Qt::AutoText or PlainText go on to the change; explicit rich text or Markdown
    // is left to the widget that chose it.
    if (!label || allowsRichText(label) || label->textFormat() == Qt::RichText ||
        label->textFormat() == Qt::MarkdownText)
        return;
    label->setTextFormat(Qt::PlainText);
    label->setOpenExternalLinks(false);
    // Only the link flags are removed from the label's current interaction flags; selection flags
    // stay.
    label->setTextInteractionFlags(label->textInteractionFlags() &
                                   ~(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard));
}

QString PlainTextPolicy::shownToolTip(const QString& tip)
{
    // Text that mightBeRichText flags is turned into HTML that shows its characters literally, so
    // "<b>x</b>" appears with its tags as typed.
    return Qt::mightBeRichText(tip) ? Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal) : tip;
}

bool PlainTextPolicy::eventFilter(QObject* watched, QEvent* event)
{
    // Polish arrives before a widget is first shown, so a label is converted before its text is
    // ever drawn.
    if (event->type() == QEvent::Polish) {
        if (auto* label = qobject_cast<QLabel*>(watched))
            applyTo(label);
    } else if (event->type() == QEvent::ToolTip) {
        auto* widget = qobject_cast<QWidget*>(watched);
        const QString tip = widget ? widget->toolTip() : QString();
        // Returning true after showing the escaped tip consumes the event, so the default handling
        // never shows the raw markup; other tooltips fall through.
        if (widget && !allowsRichText(widget) && Qt::mightBeRichText(tip)) {
            const auto* help = static_cast<QHelpEvent*>(event);
            QToolTip::showText(help->globalPos(), shownToolTip(tip), widget, QRect(), widget->toolTipDuration());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace plat
