#pragma once
#include "Brevant/map/QRVCustomMapPairMaster.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/settings/QRVSlashStaffViewSettigs.h"
#include "Brevant/songs/QRVStoredFunction.h"
#include "Chordwell/pitch/QRVStoredExactNote.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "common/ReferenceImages.h"

#include "chordwell/notation/ImageCompare.h"
#include "common/TestEnvironment.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>

// Fresh lead-sheet settings for each case and chords of the shipped map.
class SlashStaffFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QRVSlashStaffViewSettigs::resetShared();
        QRVNotesCatalogueMaster::sharedCatalogMaster();
        map = QRVMapaDataMaster::sharedMapaDataMaster();
        QRVCustomMapPairMaster::shared().loadMap("mapa1");
    }
    void TearDown() override { QRVSlashStaffViewSettigs::resetShared(); }

    static QRVSlashStaffViewSettigs& settings() { return QRVSlashStaffViewSettigs::sharedSlashStaffViewSettigs(); }

    // A chord in C major (the I chord of the map) with the given texts.
    std::shared_ptr<QRVStoredFunction> chord(const QString& symbol = QStringLiteral("C^"), bool modulation = false,
                                             bool pivot = false)
    {
        auto f = std::make_shared<QRVStoredFunction>(map->simpleFunction(0), 0, 65,
                                                     pivot ? map->simpleFunction(19) : nullptr, pivot ? 1 : -1,
                                                     pivot ? 77 : -1, 2, 0, 0, false, modulation, 960, 0);
        f->chordSymbol = symbol;
        f->funcionalChordSymbol = QStringLiteral("I^");
        f->pivotFuncionalChordSymbol = pivot ? QStringLiteral("V7/ii") : QString();
        f->scaleName = QStringLiteral("Ionian");
        f->figuraSymbol = QStringLiteral("q");
        return f;
    }

    // A natural note at a staff step counted from middle C (0).
    static QRVStoredExactNote naturalAtStep(int step)
    {
        static const char* letters[] = {"C", "D", "E", "F", "G", "A", "B"};
        static const int pitch[] = {0, 2, 4, 5, 7, 9, 11};
        const int absolute = step + 35;
        const int line = absolute % 7;
        const int octave = absolute / 7;
        const QString letter = QString::fromLatin1(letters[line]);
        return QRVStoredExactNote(QRVStoredNoteName::make(letter, pitch[line], 0, line, letter, 0, line),
                                  octave * 12 + pitch[line]);
    }

    std::shared_ptr<QRVMapaDataMaster> map;
};

namespace slashtest {

// Compares a render with its committed reference in tests/fixtures/<folder>
// (the share of differing pixels below the tolerance), or writes the
// reference when BREVANT_UPDATE_REFERENCE_IMAGES names a folder
// (scripts/update-reference-images.sh).
inline void matchReference(const QImage& image, const QString& name, double tolerance,
                           const QString& folder = QStringLiteral("slashstaff"))
{
    referenceimages::matchReference(image, folder, name, tolerance);
}

} // namespace slashtest
