#pragma once
#include <QString>

// MusicXML chord kinds in the chart notation's spelling: the 33 values of the
// MusicXML standard and the non-standard ones notation programs write.
class QRVMusicXmlKinds {
public:
    struct Spelling {
        // The chart spelling of the chord type ("m7", "7(9)"...).
        QString chart;
        // Set when the chart cannot say what the kind says (power chord,
        // pedal, no chord, an unknown value): why, for the import's report.
        QString loss;
        // "none": no chord at all (N.C.).
        bool noChord = false;
    };

    // The spelling of a kind value; an unknown value reads as a major triad
    // with a loss.
    static Spelling spelling(const QString& kindValue);
    // Every kind value the table knows, in table order.
    static QStringList knownValues();
};
