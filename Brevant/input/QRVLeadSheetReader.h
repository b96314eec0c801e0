#pragma once
#include "Platform/vision/InkComponents.h"
#include "Platform/vision/MusicSigns.h"
#include "Platform/vision/StaffFinder.h"
#include "Platform/vision/TextRecognizer.h"

#include <QImage>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

// Reads the chord names of an engraved lead sheet: the line of text just
// over each staff, cut into chord words by the gaps between glyphs. In a
// word the glyphs whose foot stands clearly above the root letter's are
// raised (the extensions of "Gm7" with a superscript 7); flats, sharps and
// the major-seventh triangle of the music font are told by their shape; the
// letters and figures are read by text recognition, each run of them alone
// on clean paper. Bar numbers left of a staff are no chord.
class QRVLeadSheetReader {
public:
    // Glyphs of one kind in a row: a run of letters or figures on one level,
    // or one music sign.
    struct Piece {
        std::vector<plat::InkComponents::Component> glyphs;
        bool raised = false;
        plat::MusicSigns::Sign sign = plat::MusicSigns::Sign::None;
        // Columns the first glyph is drawn right of where the page prints it
        // (a root set just before a run of letters; 0 for glyphs in place).
        int leadShift = 0;
        QRect box() const;
    };
    struct Word {
        std::vector<Piece> pieces;
        QRect box;
    };

    // The chord names over the staves with their boxes, staff by staff, left
    // to right; none when the recognition could not start or was cancelled.
    // With shades (the grey page the black-and-white one was made from,
    // in its geometry), each run is drawn for the recognition in the greys
    // it is printed in.
    static std::optional<std::vector<plat::TextRecognizer::Observation>>
    read(const QImage& page, const std::vector<plat::StaffFinder::Staff>& staves,
         const plat::TextRecognizer& recognizer, QString* error = nullptr,
         const std::function<void(int)>& progress = {}, const std::atomic<bool>* cancel = nullptr,
         const QImage& shades = QImage());

    // The words of the text line nearest over the staff, looked for between
    // bandTop and the staff's top line.
    static std::vector<Word> words(const QImage& page, const plat::StaffFinder::Staff& staff, int bandTop);
    // The piece's glyphs alone on white paper, grown to a height text
    // recognition reads well (in pixels). With shades, the glyphs keep the
    // greys the page prints them in (their edges included, a pixel round
    // their ink), stretched from the darkest to white: a blurred, noisy
    // copy's small letters, cut at one grey, lose their shape, and grown
    // from their greys they keep it.
    static QImage pieceImage(const Piece& piece, int height = 36, const QImage& shades = QImage());
    // Ink (a piece or a word cut from the page) grown or shrunk to about
    // height pixels high, on white paper with a margin round it: what text
    // recognition reads best.
    static QImage grownOnPaper(const QImage& ink, int height);
    // Under this confidence (0 to 100) a run of letters or figures is read
    // a second time.
    static constexpr double kSure = 60;
    // The piece with the root's first glyph just before it, at its height.
    static Piece withRoot(const Piece& piece, const Piece& root);
    // The chord symbol of a word from what its pieces read as, in order
    // (signs give their own text): "Eb" "^" -> "Ebmaj7", "D" "7" "#" "5" ->
    // "D7#5"; a bar number read with the root ("5Cm") is dropped.
    static QString chordText(const Word& word, const std::vector<QString>& pieceTexts);
    // Where the names of a word begin (piece indices, the first 0), given
    // what its pieces read as: two names printed close together make one
    // word, the second's root standing on the line after the first's
    // raised figures.
    static std::vector<size_t> nameStarts(const Word& word, const std::vector<QString>& pieceTexts);
    // The characters of a run, left to right, each a piece of its own
    // (glyphs stacked in one column, as the dot of a j, together; a flat or
    // sharp touching the figure after it cut off it), a flat or sharp with
    // its sign.
    static std::vector<Piece> characterPieces(const Piece& run);
    // The characters spelled: the signs' own texts, and the letters read
    // for the others in order; empty when the letters do not match them
    // one for one.
    static QString withSignsPutBack(const std::vector<Piece>& characters, const QString& letters);
    // A run whose flat or sharp between a 7 and the 5 or 9 after it the
    // recognition passed over ("m75", "79": no name reads so): when the run
    // holds one character more than the letters read, the one standing
    // there is told as a sign by its shape, and put back; the letters as
    // they were otherwise.
    static QString withLostSignPutBack(const Piece& run, const QString& letters);
    // Whether a run read character by character spells what it read as a
    // whole ("sus" read with figures of its shape either way counts).
    static bool agrees(const QString& spelled, const QString& read);
};
