#pragma once
#include "Brevant/instruments/QRVGuitarChordData.h"
#include "Brevant/instruments/QRVGuitarNotes.h"
#include "Platform/ui/LayerHostView.h"

#include <memory>
#include <optional>

namespace plat {
class Layer;
class ShapeLayer;
} // namespace plat
class QRVAppColors;
class QRVGlobalGuitarSettings;
class QRVColor;
class QRVStructure;

// A horizontal guitar neck: fingerboard, nut and frets, six strings (string 1
// at the top), the position markers, a dot on every position of the chord
// shown and its barre as a crescent. Dots take the root, normal or degree
// colours of the structure display mode.
class QRVGuitarView : public plat::LayerHostView {
public:
    explicit QRVGuitarView(QWidget* parent = nullptr);

    QRVAppColors& appColors;
    QRVGlobalGuitarSettings& ggs;
    QRVColor& mcolor;
    std::shared_ptr<plat::ShapeLayer> boardLayer;
    std::shared_ptr<plat::ShapeLayer> barLayer;
    std::shared_ptr<plat::Layer> fretboardLayer;
    std::shared_ptr<plat::ShapeLayer> dotsLayer;
    std::shared_ptr<plat::Layer> stringsLayer;
    std::shared_ptr<plat::Layer> notesLayer;
    QRVGuitarNotes guitarNotes;
    std::optional<QRVStructure*> realSt; // stays empty
    qint64 curRootMidiMod12 = 0;
    std::optional<QRVGuitarChordData> curCGData;

    // Top-left corner of marker 1-6.
    virtual double markerX(qint64 marker) const;
    virtual double markerY(qint64 marker) const;
    virtual void setFretCount(qint64 count);
    virtual void drawBoard();
    virtual void drawBarre();
    virtual void drawFrets();
    virtual void drawStrings();
    virtual void drawMarkers();
    virtual void drawNotes();
    virtual void showChord(const QRVGuitarChordData& shape, qint64 rootMidi);
    // Takes every dot and the barre away (a chord with no shape).
    void clearChord();
    // The full redraw: board, frets, strings, markers, notes, barre.
    void redraw();

    // Geometry of the current size.
    double stringSpacing() const;
    double stringY(qint64 string) const;
    // How far the board and the frets reach beyond the outer strings.
    double boardOverhang() const;
    // Fret line i (0 the nut, unshifted).
    double fretX(qint64 line) const;
    double nutX() const;
    // Centre of fret space d (0: left of the nut).
    double fretSpaceCentre(qint64 fret) const;
    // The dots shown, in drawing order.
    std::vector<std::shared_ptr<QRVGuitarNote>> shownNotes() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    double fretLineWidth() const;
};
