/*
 * Turns a table of form templates into XML. Each row from TableText::rows must have exactly nine
 * cells, matched by position to the element names, and becomes one flayout element inside a
 * formlayouts root. A cell holding "-" is left out of its flayout. The first row with the wrong
 * cell count stops the whole write.
 */
#include "FormLayoutsWriter.h"

#include "Chordwell/core/XMLString.h"
#include "TableText.h"

namespace FormLayoutsWriter {

QString write(const QString& tableText, QString* error)
{
    static const QStringList elements{
        QStringLiteral("name"),      QStringLiteral("barCount"),    QStringLiteral("systemBreaks"),
        QStringLiteral("sectionsA"), QStringLiteral("sectionsB"),   QStringLiteral("startRepeat"),
        QStringLiteral("endRepeat"), QStringLiteral("firstEnding"), QStringLiteral("doubleBars")};
    XMLString xml;
    xml.openTag(QStringLiteral("formlayouts"));
    int line = 0;
    for (const QStringList& cells : TableText::rows(tableText)) {
        ++line;
        // Row numbers in the message count from 1, in the order TableText returns the rows.
        if (cells.size() != elements.size()) {
            *error = QStringLiteral("form template %1 has %2 cells, not %3")
                         .arg(line)
                         .arg(cells.size())
                         .arg(elements.size());
            return QString();
        }
        xml.openTag(QStringLiteral("flayout"));
        for (int k = 0; k < elements.size(); ++k) {
            if (cells[k] != QLatin1String("-"))
                xml.addCompleteTag(elements[k], cells[k]);
        }
        xml.closeTag(QStringLiteral("flayout"));
    }
    xml.closeTag(QStringLiteral("formlayouts"));
    return xml.xmlString;
}

} // namespace FormLayoutsWriter
