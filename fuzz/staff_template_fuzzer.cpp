// A staff layout template file in the template store's folder, read as the
// store reads its folder at start (size limit, one template a file, safe ids),
// then every template written back and the read one applied as the user
// selecting it does.
#include "FuzzEnvironment.h"

#include "Brevant/slashstaff/QRVStaffPreferencesTemplates.h"
#include "Chordwell/core/QRVData.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::setUp();
    QRVStaffPreferencesTemplates& store = QRVStaffPreferencesTemplates::sharedStaffPreferencesTemplates();
    // A user template's file: its name is a safe id, as the store writes.
    const std::optional<QString> path = QRVData::sharedQRVData().urlForDataStorage(
        QStringLiteral("ZZfuzz00000000000000.xml"), QRVStaffPreferencesTemplates::subdir());
    if (!path)
        return 0;
    QFile file(*path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(fuzzenv::bytes(data, size));
    file.close();
    store.loadTemplateFiles();
    for (const auto& t : store.list)
        t->xmlElement(false);
    const qint64 index = store.indexOfTemplate(QStringLiteral("ZZfuzz00000000000000"));
    if (index >= 0) {
        store.selectTemplate(index);
        store.restorePreviousTemplate();
    }
    return 0;
}
