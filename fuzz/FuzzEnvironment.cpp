/*
 * Shared set-up and file helpers for the fuzz harnesses. setUp() does its work on the first call
 * only: it points the environment at an offscreen platform and a temporary root, makes the
 * application, registers both bundles, builds the shared notes catalogue and creates the scratch
 * folder. The file helpers depend on that root, either through a direct path or through QRVData.
 * readScore() sends a path through QRVMusicXmlParser and then through QRVTextStaff.
 */
#include "FuzzEnvironment.h"

#include "Brevant/input/QRVMusicXmlParser.h"
#include "Brevant/input/QRVTextStaff.h"

#include "Brevant/shell/BrevantRegistration.h"
#include "Chordwell/core/ChordwellRegistration.h"
#include "Chordwell/core/QRVData.h"
#include "Chordwell/structures/QRVNotesCatalogueMaster.h"
#include "Platform/foundation/Console.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace fuzzenv {

namespace {

void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) { }

QTemporaryDir& storage()
{
    // A function static made on the first call; its destruction at exit removes the folder.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/brevant-fuzz-XXXXXX"));
    return dir;
}

} // namespace

void setUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Set before the application below is constructed, since Qt picks the platform plugin at
    // construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("BREVANT_HOME", storage().path().toUtf8());
    if (qgetenv("BREVANT_FUZZ_VERBOSE") != "1") {
        qInstallMessageHandler(dropMessage);
        plat::Console::setSink([](const QString&) {});
    }
    // Kept for the whole process: Qt wants argc and argv to outlive the
    // application object.
    static int argc = 1;
    static char name[] = "brevant-fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    Q_UNUSED(app);
    QGuiApplication::setApplicationName(QStringLiteral("Brevant"));
    ChordwellRegistration::registerWithPlatform();
    BrevantRegistration::registerWithPlatform();
    // The pair database every reader of chords refers to, read at start as
    // the program reads it.
    QRVNotesCatalogueMaster::sharedCatalogMaster();
    // scratchFile() writes into this folder and does not create it.
    QDir().mkpath(storage().path() + QStringLiteral("/fuzz-scratch"));
}

QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

QString scratchFile(const QString& name, const QByteArray& contents)
{
    const QString path = storage().path() + QStringLiteral("/fuzz-scratch/") + name;
    QFile file(path);
    // On a failed open nothing is written, yet the path is still returned.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(contents);
    return path;
}

QStringList storedFiles(const QString& subdir)
{
    return QRVData::sharedQRVData().getAllFilesURLsInDataStorageSubDir(subdir);
}

void clearStorage(const QString& subdir)
{
    for (const QString& path : storedFiles(subdir))
        QFile::remove(path);
}

void readScore(const QString& path)
{
    QRVMusicXmlParser& parser = QRVMusicXmlParser::shared();
    const std::optional<QRVTextProgressionData> chart = parser.parse(path);
    parser.report();
    // A missing chart, or one with empty text, stops after report().
    if (chart && !chart->texto.isEmpty()) {
        QRVTextStaff staff(chart->texto, chart->beatsPerMeasure);
        staff.decodedText();
    }
}

} // namespace fuzzenv
