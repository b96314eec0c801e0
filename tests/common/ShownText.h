// What a label, a tooltip or a message box shows a reader: Qt renders text
// that looks like markup (Qt::mightBeRichText) unless the label is plain
// text, so the text shown is the document's plain text then. Used by the
// tests that put file names and titles full of markup on screen.
#pragma once
#include <QAbstractButton>
#include <QLabel>
#include <QTextDocument>
#include <QWidget>

namespace shown {

// The text as Qt renders text that it takes for markup.
inline QString rendered(const QString& markup)
{
    QTextDocument document;
    document.setHtml(markup);
    return document.toPlainText();
}

inline bool rendersAsMarkup(const QLabel& label)
{
    return label.textFormat() == Qt::RichText || label.textFormat() == Qt::MarkdownText ||
        (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
}

// The text the label shows.
inline QString labelText(const QLabel& label)
{
    return rendersAsMarkup(label) ? rendered(label.text()) : label.text();
}

// The text a tooltip shows for the text it was handed.
inline QString toolTipText(const QString& tip)
{
    return Qt::mightBeRichText(tip) ? rendered(tip) : tip;
}

// Whether a click on the label could follow a link in it.
inline bool followsLinks(const QLabel& label)
{
    return rendersAsMarkup(label) &&
        (label.openExternalLinks() || label.textInteractionFlags().testFlag(Qt::LinksAccessibleByMouse));
}

} // namespace shown
