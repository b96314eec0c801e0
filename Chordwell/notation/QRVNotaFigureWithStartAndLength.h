#pragma once
#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

class QRVGlobalRhythmSettings;
class QRVGlobalStaffSettings;
class QRVRhythmElement;

// The notated shape of one note, chord or rest of a staff: where it starts on
// the rhythm grid and the rhythm figures that write its length. A length that
// is not one figure is a chain of tied figures; a length that crosses a
// barline keeps the figures before the barline in the left list and those
// after it in the right list.
//
// Lengths of a figure are laid out horizontally in units of the staff's line
// spacing (width factors): a part of C elements lasting S sixteenths is
// (S + minSpacingFactor × C) × noteSpacingFactor wide, a barline adds
// barlineSpacingFactor.
//
// The elements are counted across both lists with one index: the left list
// first, then the right one. A figure without elements (a note of no length)
// answers empty or zero results.
class QRVNotaFigureWithStartAndLength {
public:
    using Elements = std::vector<std::shared_ptr<QRVRhythmElement>>;

    // Holds the given lists themselves (not copies) and clears isBeamable on
    // the inner elements of each list, so that inside a tied chain only the
    // ends can join a beam. The bar length is fixed from the current meter.
    QRVNotaFigureWithStartAndLength(Elements lREs, Elements rREs, qint64 startTicks, qint64 staffStyleID);
    // A figure with new lists holding the same element objects, the same
    // start, bar length and spacing factors, and with the flag also the same
    // ignore flags. Its widths start at 0 and its staff style is 0.
    static std::shared_ptr<QRVNotaFigureWithStartAndLength>
    makeByCloning(const QRVNotaFigureWithStartAndLength& byCloning, bool alsoCloneTheIgnoresRL);

    QRVNotaFigureWithStartAndLength(const QRVNotaFigureWithStartAndLength&) = delete;
    QRVNotaFigureWithStartAndLength& operator=(const QRVNotaFigureWithStartAndLength&) = delete;

    QRVGlobalRhythmSettings& grms() const { return *grms_; }
    QRVGlobalStaffSettings& gstaffs() const { return *gstaffs_; }
    qint64 barInTicks() const { return barInTicks_; }
    double barInSixteenths() const;

    Elements lRElements;
    Elements rRElements;
    // The left part lies on the previous staff line: not drawn nor spaced here.
    bool ignoresLeft = false;
    // The right part lies on the next staff line: not drawn nor spaced here.
    bool ignoresRight = false;
    double totalXSpaceFactor = 0;
    double upToBarlineXSpaceFactor = 0;
    double leftXSpaceFactor = 0;
    double rightXSpaceFactor = 0;
    double totalXSpace = 0;
    double upToBarlineXSpace = 0;
    double rightXSpace = 0;
    qint64 startInTicks = 0;
    qint64 realStaffStyle = 0;
    double minSpacingFactor = 2.0;
    double noteSpacingFactor = 1.12;
    double barlineSpacingFactor = 2.95;

    // Staff style (0 normal, 1 compressed, 2 expanded); writing it sets the
    // three spacing factors of the style.
    qint64 staffStyleInt() const { return realStaffStyle; }
    void setStaffStyleInt(qint64 style);

    // Spacing.
    double totalXSpaceCalc(double linespacing) const;
    double upToBarlineXSpaceCalc(double linespacing) const;
    double rightXSpaceCalc(double linespacing) const;
    // Caches the four width factors.
    void updateSpacesFactors();
    // Width factor up to the barline (no barline allowance when the figure
    // crosses one; with it when the figure ends on one).
    double barlineXDisplacementFactor() const;
    // Width factor of a leading part: with upToEnd the whole figure (its left
    // or right part alone when forced or when the other part is ignored),
    // else the first upTo elements.
    double figuraXDisplacementFactor(qint64 upTo, bool upToEnd, bool forStemsAndBeamsOnLeftNote, bool forceLeftOnly,
                                     bool forceRightOnly) const;
    // Sets the three widths for line spacing L and gives each shown element
    // its staffX from startingX on; a barline takes its own space.
    void loadREsX(double startingX, double lineSpacing);

    // Replaces every element by a copy of the rest nearest to its length.
    void convertToRests();
    // The first left element is a rest.
    bool isRest() const;
    // The figure crosses a barline or ends on one.
    bool needsBarline() const;
    qint64 totalElementsCount() const;
    bool rightSideIsEmpty() const;
    // The notation-font text of a chain: each element's notationSymbol,
    // joined by "_".
    static QString getCFigure(const Elements& reArray);
    QString lFigure() const;
    QString rFigure() const;
    // First element of the left list; null when it is empty.
    std::shared_ptr<QRVRhythmElement> leftRE() const;
    // Last element of the right list, or of the left list when the right one
    // is empty; null for a figure without elements.
    std::shared_ptr<QRVRhythmElement> rightRE() const;
    double startInSixteenths() const;
    qint64 lengthInTicks() const;
    double lengthInSixteenths() const;
    qint64 leftLengthInTicks() const;
    double leftLengthInSixteenths() const;
    qint64 rightLengthInTicks() const;
    double rightLengthInSixteenths() const;
    qint64 endInTicks() const;
    double endInSixteenths() const;
    // The barline position when one is crossed.
    qint64 leftEndInTicks() const;
    double leftEndInSixteenths() const;
    // leftRE ends a beam group.
    bool beamsToLeft() const;
    // leftRE lies inside a beam group.
    bool beamsMiddle() const;
    // rightRE starts a beam group.
    bool beamsToRight() const;
    // Clears isBeamable on every element of the list but the first and last.
    static void disbaleInternalBeaming(const Elements& reArray);

    // The element at an index across both lists; null outside them.
    std::shared_ptr<QRVRhythmElement> rhythmElement(qint64 at) const;
    // Ticks of the first n elements across both lists.
    qint64 lengthInTicksUpTo(qint64 n) const;
    double lengthInSixteenthsUpTo(qint64 n) const;
    // Start of element n.
    qint64 elementStartInTicks(qint64 n) const;
    double elementStartInSixteenths(qint64 n) const;

private:
    QRVNotaFigureWithStartAndLength(const QRVNotaFigureWithStartAndLength& other, bool alsoCloneTheIgnoresRL);
    static qint64 ticksOf(const Elements& elements);

    QRVGlobalRhythmSettings* grms_;
    QRVGlobalStaffSettings* gstaffs_;
    qint64 barInTicks_;
};
