// The MIDI files the program has exported into its storage's "Midi" folder.
#pragma once
#include "Chordwell/core/QRVData.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QString>
#include <vector>

namespace testenv {

inline std::vector<QString> exportedMidiFiles()
{
    std::vector<QString> files;
    const auto probe = QRVData::sharedQRVData().urlForDocumentsDirectory(QStringLiteral("x.mid"), QStringLiteral("Midi"));
    if (!probe)
        return files;
    QDirIterator it(QFileInfo(*probe).absolutePath(), {QStringLiteral("*.mid")}, QDir::Files);
    while (it.hasNext())
        files.push_back(it.next());
    return files;
}

} // namespace testenv
