#pragma once
#include <QHash>
#include <QString>
#include <array>
#include <memory>
#include <mutex>
#include <vector>

class QRVMusicMaster;

// The roman-numeral service: ties the roman numerals of the map's functions
// (with the Neapolitan "N", the augmented sixths and the tritone substitutes
// "WV" and "WII") to circle-of-fifths nodes and degree texts, and builds the
// functional symbols (numeral, chord quality, inversion figure and secondary
// "of" part) in a classical and a jazz style. The texts are drawn in the chord
// font: the inversion figures, "w" (tritone substitute) and "l" (fifth
// inversion slot) are glyphs of that font.
class QRVRomanMaster {
public:
    static std::shared_ptr<QRVRomanMaster> sharedRomanMaster();

    QRVRomanMaster();

    std::shared_ptr<QRVMusicMaster> mm;
    // Upper-case numerals ("B" for a flat) to the root's node above the key.
    const QHash<QString, int> romanToNode;
    // The same numerals to degree texts.
    const QHash<QString, QString> romanToIntervalString;
    // Degree texts to numerals written with a lower-case "b".
    const QHash<QString, QString> intervalStringToRomanNoAug6OrSusV;
    // Inversion figures by inversion 0 to 4, for triads and for seventh chords.
    const std::array<QString, 5> inversionStrings{"", "u", "p", "|", ""};
    const std::array<QString, 5> seventhsInversionString{"", "}", "{", "|", ""};

    // Degree index of a numeral (case-insensitive); 2 (the root) when unknown.
    int romanToIntervalID(const QString& romString) const;

    QString baseFunctionalSymbol(const QString& chordSymbol, const QString& roman, int inversion, bool onMap,
                                 bool isMinor, bool isDominant, bool isTriad, bool isJazzOn,
                                 int inversionPermited) const;
    QString functionalSymbol(const QString& chordSymbol, const QString& roman, int inversion, bool onMap, bool isMinor,
                             bool isDominant, bool isTriad, bool isJazzOn, int inversionPermited, bool includeOf,
                             const QString& f2Roman) const;

    // Five symbols, one per inversion 0 to 4.
    std::vector<QString> functionalMapSymbolByInversionsClassical(const QString& chordSymbol, const QString& roman,
                                                                  bool isMinor, bool isDominant, bool isTriad,
                                                                  int inversionPermited, bool includeOf,
                                                                  const QString& f2Roman) const;
    std::vector<QString> functionalMapSymbolByInversionsJazz(const QString& chordSymbol, const QString& roman,
                                                             bool isMinor, bool isDominant, bool isTriad,
                                                             int inversionPermited, bool includeOf,
                                                             const QString& f2Roman) const;
    std::vector<QString> functionalScoreSymbolByInversionsClassical(const QString& chordSymbol, const QString& roman,
                                                                    bool isMinor, bool isDominant, bool isTriad,
                                                                    int inversionPermited, bool includeOf,
                                                                    const QString& f2Roman) const;
    std::vector<QString> functionalScoreSymbolByInversionsJazz(const QString& chordSymbol, const QString& roman,
                                                               bool isMinor, bool isDominant, bool isTriad,
                                                               int inversionPermited, bool includeOf,
                                                               const QString& f2Roman) const;

private:
    QString mapRomanText(const QString& roman, const QString& chordSymbol, bool isJazzOn) const;
    QString scoreRomanText(const QString& roman, int inversionPermited, int inversion, const QString& chordSymbol,
                           bool isJazzOn) const;
    QString finishRomanText(const QString& text, bool isMinor, bool isDominant, bool isTriad, bool isJazzOn,
                            int inversion) const;
    std::vector<QString> byInversions(const QString& chordSymbol, const QString& roman, bool onMap, bool isMinor,
                                      bool isDominant, bool isTriad, bool isJazzOn, int inversionPermited) const;

    // The five symbols depend on the arguments alone; a style map asks for
    // the same few hundred again at every load, so they are kept.
    struct InversionsKey {
        QString chordSymbol;
        QString roman;
        int flags = 0; // onMap, isMinor, isDominant, isTriad, isJazzOn as bits
        int inversionPermited = 0;
        bool operator==(const InversionsKey&) const = default;
        friend size_t qHash(const InversionsKey& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.chordSymbol, key.roman, key.flags, key.inversionPermited);
        }
    };
    mutable std::mutex inversionsLock;
    mutable QHash<InversionsKey, std::vector<QString>> keptInversions;
};
