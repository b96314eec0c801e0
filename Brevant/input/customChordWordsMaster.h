#pragma once
#include <QString>
#include <QStringList>

#include <memory>

// The vocabulary of chord symbols on printed charts, for reading recognised
// text: roots, the chord-kind spellings charts use, the characters text
// recognition confuses with each letter or figure, and the built lists of
// every chord word (with each bass) a chart may hold.
class customChordWordsMaster {
public:
    static std::shared_ptr<customChordWordsMaster> shared();
    customChordWordsMaster();

    QStringList letters, lettersExpanded, accidentals;
    QStringList tipos;       // 63 chord-kind texts, the first empty
    QStringList simpleTipos; // 17
    QStringList fractions;
    // Look-alikes: what recognition reads for the character named.
    QStringList lG, lB, lb, l7, l9, l5, lminus, lMaj7, ldim;
    // letter + accidental, letter + accidental + kind (+ "/" bass), simple kinds.
    QStringList rootWords, customWords, simpleCustomWords;

    // The word with look-alike characters put back where a chord symbol
    // expects a letter, flat or figure: "3b7" -> "Bb7", "Gmaj?" -> "Gmaj7";
    // the word itself when nothing needs changing.
    QString corrected(const QString& word) const;
};
