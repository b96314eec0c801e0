#pragma once
#include "Platform/graphics/AttributedRun.h"
#include "Platform/graphics/Layer.h"

namespace plat {

// A layer that draws a text, or a list of attributed runs, starting at the top
// of its bounds: the first line's ascent lies at the top edge and the line is
// aligned across the bounds' width. Lines break only at '\n'. Fonts are looked
// up in the font registry (their glyph remap applied); other names draw in
// the system font. Text is not clipped to the bounds unless the layer masks
// to them.
class TextLayer : public Layer {
public:
    enum class Alignment { left, center, right, justified };

    TextLayer();

    // Setting a plain text clears the attributed runs and the other way round.
    QString string() const { return plainText; }
    void setString(const QString& text);
    const AttributedText& attributedString() const { return runs; }
    void setAttributedString(const AttributedText& runs);
    bool isAttributed() const { return attributed; }

    // Font used for plain text and for runs without a font of their own.
    QString fontName() const { return font; }
    void setFontName(const QString& name);
    // In layer units (36 by default).
    double fontSize() const { return size; }
    void setFontSize(double size);
    // White by default.
    QColor foregroundColor() const { return foreground; }
    void setForegroundColor(const QColor& color);
    Alignment alignmentMode() const { return alignment; }
    void setAlignmentMode(Alignment alignment);
    // Draws every run in the italic face of its font (upright by default);
    // the layout keeps the upright advances.
    bool isItalic() const { return italic; }
    void setItalic(bool italic);

    // The runs that are drawn: the plain text as one run, or the attributed
    // runs, with the layer's font, size and colour filled in where a run has
    // none.
    AttributedText resolvedRuns() const;
    // Size of the drawn text in layer units (widest line, sum of line heights).
    QSizeF preferredSize() const;

    void drawContent(QPainter& painter) const override;

private:
    QString plainText;
    AttributedText runs;
    bool attributed = false;
    QString font;
    double size = 36;
    QColor foreground{Qt::white};
    Alignment alignment = Alignment::left;
    bool italic = false;
};

} // namespace plat
