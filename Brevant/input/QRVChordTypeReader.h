#pragma once
#include <QString>
#include <QStringList>

// Reads the chord type of a typed chord symbol (the text after the root and
// before any "/bass") into a chord of our catalogue, in the dictionary's
// spelling, and its tensions; or refuses it with the reason.
//
// A spelling of the spellings table is taken as the table says. Any other
// is read sign by sign: a quality ("m", "-", "MI", "dim", "°", "0", "ø",
// "+", "aug"), a number ("7", "9", "13", "6"), major-seventh marks ("maj7",
// "MA7", "M7", "Δ", "^"), altered fifths and tensions alone, stacked or in
// parentheses ("b5", "#5", "+", "b9", "#11", "b13"), "sus", "sus2", "add",
// "omit"/"no" and "alt". The chord tones this gives must be those of a chord
// of the catalogue (compared as pitch classes); otherwise, and for any sign
// it does not know, the type is refused: nothing is dropped silently.
class QRVChordTypeReader {
public:
    struct Reading {
        QString type;         // the catalogue chord's type ("aug7", "m7b5", "" a major triad)
        QStringList tensions; // in the order they were named
        QString fault;        // why the spelling is refused; empty when it is read

        bool isRead() const { return fault.isEmpty(); }
        // The type followed by its tensions in one parenthesis: "aug7(b9)".
        QString text() const;
    };

    static Reading read(const QString& typed);

    // The tensions the dictionary weighs.
    static const QStringList& tensionNames();
};
