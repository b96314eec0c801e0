#pragma once
// The fluidsynth command, as a listener with another player uses it: an
// offline render of a MIDI file with the General MIDI bank the program
// installs, read back as interleaved floats.
#include "Chordwell/core/QRVData.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>

#include <vector>

namespace fluidsynthcommand {

// The command's path; empty when it is not installed.
inline QString path()
{
    return QFileInfo::exists(BREVANT_FLUIDSYNTH) ? QString::fromLatin1(BREVANT_FLUIDSYNTH) : QString();
}

// Reads a 16-bit stereo WAV file as interleaved floats.
inline std::vector<float> readWav(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = in.readAll();
    const int data = bytes.indexOf("data");
    std::vector<float> stereo;
    if (data < 0)
        return stereo;
    for (qsizetype i = data + 8; i + 1 < bytes.size(); i += 2)
        stereo.push_back(float(qint16(quint8(bytes[i]) | (quint8(bytes[i + 1]) << 8))) / 32768.0f);
    return stereo;
}

// `fluidsynth -F` of the file at 44.1 kHz, reverb and chorus off; empty when
// the command or the bank is missing or fails.
inline std::vector<float> render(const QString& midiFile, const QString& wav)
{
    const auto bank = QRVData::sharedQRVData().bundleURL("pianos", "sf2", false);
    if (path().isEmpty() || !bank)
        return {};
    QProcess process;
    process.start(path(),
                  {"-ni", "-q", "-R", "0", "-C", "0", "-r", "44100", "-O", "s16", "-T", "wav", "-F", wav, *bank, midiFile});
    if (!process.waitForFinished(300000) || process.exitCode() != 0)
        return {};
    return readWav(wav);
}

} // namespace fluidsynthcommand
