#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

// The readable table of movable guitar chord shapes (guitarshapes.tsv), one
// line per shape as a guitarist writes it, and the catalogue resource
// written from it.
namespace guitarshapes {

// One shape. Frets are relative (1 = the shape's lowest fret), low string
// first; 0 marks a string not played.
struct Shape {
    QString kind;                     // chord symbol suffix, "major" for the triad
    std::array<int, 6> frets{};       // strings 6 to 1
    int rootString = 0;               // 4, 5 or 6
    std::vector<int> optionalStrings; // strings whose note may be left out
    int barreFrom = 0;                // first string of the barre, 0 for none
    int barreTo = 0;                  // last string of the barre
    int mutedInner = 0;               // a string meant to be muted between sounding ones
    QString form;                     // tells two shapes of one kind and root string apart

    // "m7b5, root 5" (and the form after a comma when there is one).
    QString name() const;
    // The catalogue's encoded shape: frets and types low to high, barre.
    QString encoded() const;
    int fretOfString(int string) const { return frets[size_t(6 - string)]; }
};

// The shapes of the table in order; empty with *error set on the first
// faulty line (its number and what is wrong).
std::vector<Shape> readTable(const QString& text, QString* error);

// The catalogue resource: root "gs", a "g" per shape with id 1..N, name, data.
QByteArray resourceXML(const std::vector<Shape>& shapes);

} // namespace guitarshapes
