#pragma once
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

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
    // The built word lists: letter + accidental; letter + accidental + kind
    // (+ "/" bass) and "N.C."; letter + accidental + simple kind. About
    // 29,000 words, so they are built when first asked for, once.
    const QStringList& rootWords() const;
    const QStringList& customWords() const;
    const QStringList& simpleCustomWords() const;

    // The word with look-alike characters put back where a chord symbol
    // expects a letter, flat or figure: "3b7" -> "Bb7", "Gmaj?" -> "Gmaj7";
    // the word itself when nothing needs changing.
    QString corrected(const QString& word) const;

private:
    struct Built {
        QStringList rootWords, customWords, simpleCustomWords;
    };
    const Built& built() const;
    mutable std::once_flag buildOnce;
    mutable Built words;
};
