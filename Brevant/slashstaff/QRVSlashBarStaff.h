#pragma once
#include "Brevant/slashstaff/QRVBarlineLayer.h"
#include "Brevant/slashstaff/QRVEndingBracketLayer.h"

#include <QString>
#include <memory>
#include <vector>

namespace plat {
class Layer;
}
class QRVAppColors;
class QRVColor;
class QRVFormElement;
class QRVSlashNotaStaff;

// One bar of the lead sheet: its slash notes at equal distances between the
// two barline strips, the barline group at each edge drawn from the bar's
// form marks, and a highlight band for selection, playing and the loop. The
// slash staff sets the bar's frame and lays it out with its system's rows.
class QRVSlashBarStaff {
public:
    QRVSlashBarStaff();
    virtual ~QRVSlashBarStaff();
    QRVSlashBarStaff(const QRVSlashBarStaff&) = delete;
    QRVSlashBarStaff& operator=(const QRVSlashBarStaff&) = delete;

    QRVColor& mColor;
    QRVAppColors& appColors;
    const std::shared_ptr<plat::Layer> containerLayer;
    QRVBarlineLayer rightBarlineContainerLayer;
    QRVBarlineLayer leftBarlineContainer;
    // The bar's segment of an ending bracket; the lead sheet marks which bars
    // lie in an ending.
    QRVEndingBracketLayer endingBracket;
    const std::shared_ptr<plat::Layer> highlightLayerB;
    std::vector<std::shared_ptr<QRVSlashNotaStaff>> slashNotesArray;
    qint64 clefInt = 0;
    QString barNumberString;
    qint64 globalIndex = 0;
    qint64 indexInStaff = 0;
    qint64 staffIndexInProgression = 0;
    double rightInsetFactor = 0.05;
    double leftInsetFactor = 0.1;
    std::shared_ptr<QRVFormElement> formElement;
    std::weak_ptr<QRVSlashBarStaff> previousBar;
    qint64 printPageNumber = 0;
    double lastFunctionsY = 10;
    double lastScalesY = 10;
    double lastStaffY = 10;
    double lastLineSpacing = 10;
    double lastChordsY = 10;
    double lastUstsY = 10;

    virtual void clearMarks(bool leftSide);
    virtual void applyColors();
    virtual void removeAllLayers();
    // Three notes in a three-beat meter, else four.
    virtual void buildNotes();
    virtual double noteX(qint64 indexInBar) const;
    virtual void layoutNotes();
    virtual void layoutBarlines(const QString& leftMarks, const QString& rightMarks, const QString& sectionText,
                                double lineSpacing, double staffY);
    virtual void layoutHighlight(double lineSpacing, double staffY);
    virtual void layout(double lineSpacing, double chordsY, double functionsY, double scalesY, double staffY,
                        double ustsY);
    // The last layout again, after the bar's marks changed.
    virtual void relayout();
    virtual void setHighlighted(bool on, bool playing);

    // The section letters "A" to "G" by id; the empty text for any other id.
    static QString sectionLetter(qint64 sectionLetterID);
    // Right barline type: 1 repeat, 2 double, 3 final, else 0 single. An
    // end repeat is always drawn as one, even where a section ends.
    qint64 rightBarlineType() const;
    // The marks written at the start of the bar: the segno and the coda sign,
    // both where the bar has both (its ending is drawn by endingBracket).
    static QString leftFormMarks(const QRVFormElement& form);
    // The words at the end of the bar (D.S. al Fine, D.S. al Coda, To Coda
    // with its sign, Fine), or the count of a repeat played three times or
    // more.
    static QString rightFormMarks(const QRVFormElement& form);
    // Top of the bar's chord row (the chord layers' top, and the upper
    // structures' where they are shown over it), in the bar.
    double chordRowTop() const;
    // Width share of one note: the bar between its two barline strips.
    double noteWidth() const;
    // The room before the first slash and after the last one: the inset
    // factor's share of the bar's width, and at least what the barline
    // draws (a repeat's dots, a final bar's thick line) and a gap.
    double leftInset() const;
    double rightInset() const;
    // The same for a bar `width` wide at that line spacing.
    double leftInset(double width, double lineSpacing) const;
    double rightInset(double width, double lineSpacing) const;
    // Staff spaces kept free between a barline's ink and a slash.
    static constexpr double barlineGap = 0.6;
};
