#pragma once
#include "Brevant/songs/QRVStoredFunction.h"

#include <QString>
#include <QStringList>
#include <memory>

class QRVData;

// The one codec of a song chord's 13-field record (the text of a "w" element):
// map function, scale, chord, pivot function, pivot scale, pivot chord, key
// interval, inversion, pedal interval, duration, minor key, start beat,
// modulation.
class QRVStoredFunctionSaver {
public:
    QRVData* datix;

    // Section letters by a bar's section letter id.
    static const QStringList& sectionLetters();

    static QRVStoredFunctionSaver& shared();

    QRVStoredFunctionSaver();
    virtual ~QRVStoredFunctionSaver() = default;

    virtual QString encodedString(const QRVStoredFunction& function) const;
    // Never fails: a record that is not 13 fields long gives the default chord
    // (map function 0, pair 0/0, no pivot, key 0, root position, major, 0 ticks,
    // beat 0); a field that is not a decimal integer takes its default.
    virtual std::shared_ptr<QRVStoredFunction> storedFunction(const QString& record) const;
};
