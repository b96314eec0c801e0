// Writes the 24 background pictures of the function map from the map file:
//     generate-map-backgrounds [MAP_FILE] OUT_FOLDER
#include "Brevant/map/QRVMapImages.h"
#include "Brevant/map/QRVMapaDataMaster.h"
#include "Brevant/shell/BrevantRegistration.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "MapBackgroundPainter.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Both the map file and the output folder are required; exit code 2 marks bad arguments and 1
    // a failed run.
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: generate-map-backgrounds MAP_FILE OUT_FOLDER\n";
        return 2;
    }
    ChordwellRegistration::registerWithPlatform();
    BrevantRegistration::registerWithPlatform();
    const auto map = QRVMapaDataMaster::makeFromFile(args.at(1));
    // A map with no functions is reported as an error rather than drawn as regions only.
    if (map->mapaFunctionDataArray.empty()) {
        QTextStream(stderr) << "no map functions in " << args.at(1) << "\n";
        return 1;
    }
    // The default map size sets both the pictures' size and the scale at which the label boxes are
    // measured.
    return MapBackgroundPainter::writeAll(map, args.at(2), QRVMapImages::defaultMapSize()) ? 0 : 1;
}
