#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// Ear-training elements: the thirteen simple intervals, six triad qualities
// and twelve seventh-chord qualities, each named by a short code. Turns codes
// into MIDI numbers above a root and into MIDI strings (numbers joined by "-"
// for a harmonic element, by " " for a melodic one), and draws random
// elements for exercises. A plain value: copies share nothing.
class QRVIntervalMaster {
public:
    QRVIntervalMaster();

    QHash<QString, int> intervalStringToMidiDistanceDict;
    QHash<QString, QString> intervalStringToTitleDict;
    QHash<QString, QString> intervalStringToDisplayDict;
    QHash<QString, QString> intervalStringToJazzDisplayDict;

    QHash<QString, std::vector<int>> triadsStringToMidisDict;
    QHash<QString, QString> triadsStringToTileDict;
    QHash<QString, QString> triadsStringToDisplayDict;
    QHash<QString, QString> triadsStringToJazzDisplayDict;

    QHash<QString, std::vector<int>> seventhsStringToMidisDict;
    QHash<QString, QString> seventhsStringToTitleDict;
    QHash<QString, QString> seventhsStringToDisplayDict;
    QHash<QString, QString> seventshStringToJazzDisplayDict;

    // Intervals.
    int intervalStringToMidi(const QString& intervalString, int from) const;
    QString melodicIntervalString(const QString& intervalString, int from) const;
    QString harmonicIntervalString(const QString& intervalString, int from) const;
    QString intervalCodeStringToMidiString(const QString& intervalString, int from, bool isHarmonic) const;
    QString randomMelodicIntervalString(const QStringList& possibleIntervalsStrings, int minRoot, int maxRoot) const;
    QString randomHarmonicIntervalString(const QStringList& possibleIntervalsStrings, int minRoot, int maxRoot) const;
    QStringList randomHarmonicIntervalsArrayString(int returnCount, const QStringList& possibleIntervalsStrings,
                                                   bool sameRoot, int minRoot, int maxRoot) const;
    QStringList randomMelodicIntervalsArrayString(int returnCount, const QStringList& possibleIntervalsStrings,
                                                  bool sameRoot, int minRoot, int maxRoot) const;
    QString intervalTitle(const QString& intervalString) const;
    QString intervalDisplay(const QString& intervalString) const;
    QString intervalDisplayJazz(const QString& intervalString) const;

    // Triads and seventh chords.
    std::vector<int> chordStringToMidis(const QString& chordString, int from, bool isTriads, bool includeRoot) const;
    QString chordCodeStringToMidiString(const QString& chordString, int from, bool isTriads, bool isHarmonic) const;
    QString triadTitle(const QString& code) const;
    QString triadDisplay(const QString& code) const;
    QString triadDisplayJazz(const QString& code) const;
    QString seventhTitle(const QString& code) const;
    QString seventhDisplay(const QString& code) const;
    QString seventhDisplayJazz(const QString& code) const;
    QStringList randomHarmonicChordsArrayString(int returnCount, const QStringList& possibleIntervalsStrings,
                                                bool sameRoot, int minRoot, int maxRoot, bool isTriads) const;
    QStringList randomMelodicChordsArrayString(int returnCount, const QStringList& possibleIntervalsStrings,
                                               bool sameRoot, int minRoot, int maxRoot, bool isTriads) const;

    // Any element by its type (KMusicElements): interval, triad, else seventh.
    QString elementMidiString(const QString& code, int eType, int root, bool isHarmonic) const;

private:
    enum class ListKind { Interval, Triad, Seventh };
    QStringList randomElementList(int returnCount, const QStringList& codes, bool sameRoot, int minRoot, int maxRoot,
                                  ListKind kind, bool isHarmonic) const;
};
