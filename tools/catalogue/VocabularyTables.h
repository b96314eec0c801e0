#pragma once
#include "PitchClassSet.h"

#include <QStringList>

#include <vector>

namespace catalogue {

// The readable tables beside the generator, as written by hand:
// - names.tsv: the names musicians use for a structure (by its degrees), with
//   its favourite mark and whether it heads its mode family;
// - families.tsv: the mode families that open the catalogue, in order, each
//   named by its source structure (the order fixes the global indexes);
// - chord-scales.tsv: which chords each scale offers;
// - structure-ids.tsv: the register of global indexes that other parts of the
//   program write as numbers.
struct VocabularyTables {
    struct Name {
        int line = 0;
        PitchClassSet set = 0;
        QStringList names; // the first is the default name
        bool favourite = false;
        bool source = false; // heads its family when the family is not in families.tsv
    };
    struct LeadingFamily {
        int line = 0;
        QString sourceName;
    };
    struct ChordScale {
        int line = 0;
        QString scale;
        QStringList chords;
    };
    struct RegisterEntry {
        int line = 0;
        int id = 0;
        QString kind; // "scale" or "chord"
        QString name;
        PitchClassSet set = 0;
    };

    std::vector<Name> names;
    std::vector<LeadingFamily> leadingFamilies;
    std::vector<ChordScale> chordScales;
    std::vector<RegisterEntry> registerEntries;
    // One line per problem found while reading ("names.tsv:12: unknown degree x").
    QStringList errors;

    // Reads the four tables from a folder; lines starting with "#" and empty
    // lines are skipped.
    static VocabularyTables read(const QString& folder);
};

} // namespace catalogue
